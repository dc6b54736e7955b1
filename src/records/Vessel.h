#pragma once
// Vessels: roots that number and name the data items added to them.
#include "DataItem.h"
#include "rtl/filer.h"

namespace records {

class TVessel : public TCheckStrings {
  RTL_DECLARE_CLASS(TVessel)
 public:
  using TCheckStrings::TCheckStrings;

  quint32 PublishedID() const { return FPublishID; }
  // A negative value raises the range error.
  void SetPublishID(qint32 id);
  // The counter plus one, as a data item's own Add hands it out: overflow past
  // 4294967295, range error beyond 2147483647.
  quint32 NextID() const;

  virtual void Add(TDataItem* item);
  void DefineProperties(rtl::TFiler& filer) override;

 private:
  void ReadID(rtl::TReader& reader);
  void WriteID(rtl::TWriter& writer);

  quint32 FPublishID = 0;
};

}  // namespace records
