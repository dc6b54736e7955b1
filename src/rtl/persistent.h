#pragma once
#include <QString>

#include "classinfo.h"

namespace rtl {

class TFiler;

// Root of every object that a list may carry.
class TObject {
 public:
  virtual ~TObject() = default;
};

// An object with streamed properties and Assign.
class TPersistent : public TObject {
 public:
  static const ClassInfo& StaticClassInfo();
  virtual const ClassInfo& GetClassInfo() const { return StaticClassInfo(); }
  QString ClassName() const { return GetClassInfo().name; }

  // Copies Source into this object; the default hands over to Source.AssignTo
  // and raises the conversion error when neither side knows the other.
  virtual void Assign(TPersistent* source);
  // Declares values that the class writes and reads itself.
  virtual void DefineProperties(TFiler& filer);

 protected:
  virtual void AssignTo(TPersistent* dest);
};

}  // namespace rtl
