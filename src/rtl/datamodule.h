#pragma once
// The container class of the database files, the image list the window
// registers, and the application's list of windows and containers.
#include <vector>

#include "component.h"

namespace rtl {

// Windows and containers of the application, looked up by name (letter case ignored).
class TopLevelComponents {
 public:
  static void Add(TComponent* component);
  static void Remove(TComponent* component);
  static const std::vector<TComponent*>& All();
  static bool NameInUse(const QString& name);
};

class TDataModule : public TComponent {
  RTL_DECLARE_CLASS(TDataModule)
 public:
  explicit TDataModule(TComponent* owner);
  ~TDataModule() override;

  qint32 DesignHeight() const { return FHeight; }
  qint32 DesignWidth() const { return FWidth; }
  qint32 HorizontalOffset() const { return FHorizontalOffset; }
  qint32 VerticalOffset() const { return FVerticalOffset; }
  qint32 PixelsPerInch() const { return FPixelsPerInch; }

  void DefineProperties(TFiler& filer) override;
  // Written as the root, its children are the owned components without a parent.
  void GetChildren(const GetChildProc& proc, TComponent* root) override;

 private:
  // Held as read and written back unchanged.
  qint32 FHeight = 0;
  qint32 FWidth = 0;
  qint32 FHorizontalOffset = 0;
  qint32 FVerticalOffset = 0;
  qint32 FPixelsPerInch = 0;
};

class TImageList : public TComponent {
  RTL_DECLARE_CLASS(TImageList)
 public:
  using TComponent::TComponent;
};

}  // namespace rtl
