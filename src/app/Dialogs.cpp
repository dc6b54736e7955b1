#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace app {

namespace {

void Box(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void TQtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  Box(parent, QMessageBox::NoIcon, text);
}

void TQtDialogs::ShowError(QWidget* parent, const QString& message) {
  Box(parent, QMessageBox::Critical, message);
}

std::optional<QString> TQtDialogs::OpenFile(QWidget* parent, const TOpenDialog& dialog) {
  QFileDialog fileDialog(parent);
  fileDialog.setFileMode(QFileDialog::ExistingFile);
  fileDialog.setNameFilter(dialog.FilterName + QStringLiteral(" (") + dialog.FilterMask +
                           QStringLiteral(")"));
  // The mask names a file whose letter case varies ("Party.dfm" is "party.dfm").
  fileDialog.setFilter(fileDialog.filter() & ~QDir::CaseSensitive);
  if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
    return std::nullopt;
  return fileDialog.selectedFiles().constFirst();
}

}  // namespace app
