#pragma once
// Small controls of the main window that the toolkit does not have as such.
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "rtl/bitmap.h"

namespace app {

// An image control: shows one bitmap unscaled at its top left corner; without a
// picture it shows the window behind it.
class TImageControl : public QWidget {
 public:
  explicit TImageControl(QWidget* parent);

  const rtl::TBitmap& Picture() const { return FPicture; }
  // For drawing into the picture; the control repaints afterwards.
  rtl::TBitmap& EditPicture();
  void SetPicture(rtl::TBitmap picture);
  void ClearPicture();
  bool HasPicture() const { return !FPicture.Empty(); }

  std::function<void()> OnClick;
  // Set: the control takes a local file dropped on it and hands over its path.
  void SetOnFileDropped(std::function<void(const QString&)> handler);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  rtl::TBitmap FPicture;
  std::function<void(const QString&)> FOnFileDropped;
};

// A single-line edit box with a click event.
class TClickLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace app
