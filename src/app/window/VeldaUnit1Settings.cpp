// The window's position and size, and the folders its file dialogs chose files in,
// in the settings file beside the databases.
#include <QFileInfo>
#include <QMargins>
#include <QWindow>

#include "app/window/ScreenFit.h"
#include "app/window/VeldaUnit1.h"
#include "rtl/inifile.h"
#include "util/PelkSettings.h"

namespace app {

namespace {

// A window's edges as the settings functions see them: the frame's position and
// outer size, as the platform stores them, though the toolkit sizes the client
// area. The frame is the one the window had when the settings were read: where
// the system tells it only after the window is shown (X11 window managers), it
// counts as none, so that a size comes back as it was stored instead of growing
// by the frame at every run.
class TWidgetBounds : public util::TControlBounds {
 public:
  TWidgetBounds(QWidget* widget, const QMargins& frame) : FWidget(widget), FFrame(frame) {}
  int Left() const override { return FWidget->x(); }
  int Top() const override { return FWidget->y(); }
  int Width() const override { return FWidget->width() + FFrame.left() + FFrame.right(); }
  int Height() const override { return FWidget->height() + FFrame.top() + FFrame.bottom(); }
  void SetLeft(int value) override { FWidget->move(value, FWidget->y()); }
  void SetTop(int value) override { FWidget->move(FWidget->x(), value); }
  void SetWidth(int value) override {
    FWidget->resize(value - FFrame.left() - FFrame.right(), FWidget->height());
  }
  void SetHeight(int value) override {
    FWidget->resize(FWidget->width(), value - FFrame.top() - FFrame.bottom());
  }

 private:
  QWidget* FWidget;
  QMargins FFrame;
};

const QString kSection = QStringLiteral("Ap");
const QString kCtrlName = QStringLiteral("MainForm");
// The folders the file dialogs opened last, a section of its own.
const QString kFoldersSection = QStringLiteral("Folders");

// The path without the extension of its file name.
QString WithoutExtension(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot > slash ? path.left(dot) : path;
}

}  // namespace

void TForm1::ReadFormsetting(QWidget* Ctrl) {
  // The settings file lies beside the databases, named after the executable.
  FIniFileName = AppPath + WithoutExtension(QFileInfo(Environment().ExePath).fileName());
  // The native window, made now and shown later, knows its frame on Windows.
  Ctrl->winId();
  const QWindow* window = Ctrl->windowHandle();
  FSettingsFrame = window ? window->frameMargins() : QMargins();
  TWidgetBounds bounds(Ctrl, FSettingsFrame);
  util::ReadIniPosition(FIniFileName, kSection, kCtrlName, bounds);
  const QSize layout(bounds.Width(), bounds.Height());
  util::ReadIniSize(FIniFileName, kSection, kCtrlName, bounds);
  // A size nobody can use (0, negative) would leave the window unseen at every
  // start: the layout's size takes its place, and the close writes that.
  const QSize usable = UsableOuterSize(QSize(bounds.Width(), bounds.Height()), layout);
  bounds.SetWidth(usable.width());
  bounds.SetHeight(usable.height());
}

void TForm1::WriteFormsetting(QWidget* Ctrl) {
  TWidgetBounds bounds(Ctrl, FSettingsFrame);
  util::WriteIniPosition(FIniFileName, kSection, kCtrlName, bounds);
  util::WriteIniSize(FIniFileName, kSection, kCtrlName, bounds);
}

QString TForm1::SettingsFile() const { return util::IniFileName(FIniFileName); }

QString TForm1::ReadDialogFolder(const QString& key) const {
  return rtl::ReadProfileString(SettingsFile(), kFoldersSection, key);
}

void TForm1::WriteDialogFolder(const QString& key, const QString& folder) {
  rtl::WriteProfileString(SettingsFile(), kFoldersSection, key, folder);
}

}  // namespace app
