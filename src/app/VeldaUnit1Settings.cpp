// The window's position and size, and the folders its file dialogs chose files in,
// in the settings file beside the databases.
#include <QFileInfo>

#include "app/VeldaUnit1.h"
#include "rtl/inifile.h"
#include "util/PelkSettings.h"

namespace app {

namespace {

// A window's edges as the settings functions see them. The size is the client
// size, the one that resize() sets, so that a stored size comes back unchanged;
// the position is the frame's, as move() takes it.
class TWidgetBounds : public util::TControlBounds {
 public:
  explicit TWidgetBounds(QWidget* widget) : FWidget(widget) {}
  int Left() const override { return FWidget->x(); }
  int Top() const override { return FWidget->y(); }
  int Width() const override { return FWidget->width(); }
  int Height() const override { return FWidget->height(); }
  void SetLeft(int value) override { FWidget->move(value, FWidget->y()); }
  void SetTop(int value) override { FWidget->move(FWidget->x(), value); }
  void SetWidth(int value) override { FWidget->resize(value, FWidget->height()); }
  void SetHeight(int value) override { FWidget->resize(FWidget->width(), value); }

 private:
  QWidget* FWidget;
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
  TWidgetBounds bounds(Ctrl);
  util::ReadIniPosition(FIniFileName, kSection, kCtrlName, bounds);
  util::ReadIniSize(FIniFileName, kSection, kCtrlName, bounds);
}

void TForm1::WriteFormsetting(QWidget* Ctrl) {
  TWidgetBounds bounds(Ctrl);
  util::WriteIniPosition(FIniFileName, kSection, kCtrlName, bounds);
  util::WriteIniSize(FIniFileName, kSection, kCtrlName, bounds);
}

QString TForm1::ReadDialogFolder(const QString& key) const {
  return rtl::ReadProfileString(FIniFileName + QStringLiteral(".ini"), kFoldersSection, key);
}

void TForm1::WriteDialogFolder(const QString& key, const QString& folder) {
  rtl::WriteProfileString(FIniFileName + QStringLiteral(".ini"), kFoldersSection, key, folder);
}

}  // namespace app
