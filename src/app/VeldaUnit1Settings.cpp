// The window's position and size in the settings file beside the executable.
#include <QMargins>
#include <QWindow>

#include "app/VeldaUnit1.h"
#include "util/PelkSettings.h"

namespace app {

namespace {

// A window's edges as the settings functions see them: the frame's position and
// outer size, as the platform stores them, though the toolkit sizes the client
// area. The frame is known once the native window exists.
class TWidgetBounds : public util::TControlBounds {
 public:
  explicit TWidgetBounds(QWidget* widget) : FWidget(widget) {}
  int Left() const override { return FWidget->x(); }
  int Top() const override { return FWidget->y(); }
  int Width() const override { return FWidget->width() + Frame().left() + Frame().right(); }
  int Height() const override { return FWidget->height() + Frame().top() + Frame().bottom(); }
  void SetLeft(int value) override { FWidget->move(value, FWidget->y()); }
  void SetTop(int value) override { FWidget->move(FWidget->x(), value); }
  void SetWidth(int value) override {
    FWidget->resize(value - Frame().left() - Frame().right(), FWidget->height());
  }
  void SetHeight(int value) override {
    FWidget->resize(FWidget->width(), value - Frame().top() - Frame().bottom());
  }

 private:
  QMargins Frame() const {
    const QWindow* window = FWidget->windowHandle();
    return window ? window->frameMargins() : QMargins();
  }

  QWidget* FWidget;
};

const QString kSection = QStringLiteral("Ap");
const QString kCtrlName = QStringLiteral("MainForm");

// The path without the extension of its file name.
QString WithoutExtension(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot > slash ? path.left(dot) : path;
}

}  // namespace

void TForm1::ReadFormsetting(QWidget* Ctrl) {
  FIniFileName = WithoutExtension(Environment().ExePath);
  // The native window, not shown yet, knows its frame: the stored outer size
  // then gives the client size.
  Ctrl->winId();
  TWidgetBounds bounds(Ctrl);
  util::ReadIniPosition(FIniFileName, kSection, kCtrlName, bounds);
  util::ReadIniSize(FIniFileName, kSection, kCtrlName, bounds);
}

void TForm1::WriteFormsetting(QWidget* Ctrl) {
  TWidgetBounds bounds(Ctrl);
  util::WriteIniPosition(FIniFileName, kSection, kCtrlName, bounds);
  util::WriteIniSize(FIniFileName, kSection, kCtrlName, bounds);
}

}  // namespace app
