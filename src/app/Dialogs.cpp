/*
 * Wraps the program's modal Qt dialogs: plain and error messages, a single-file picker, a folder
 * picker, a yes/no confirmation, a four-way choice after a failed save, and the cut dialog. Each
 * method builds its dialog on the stack, runs it with exec() and turns the outcome into a plain
 * value (an optional path, a bool or a TSaveFailureChoice), so callers never handle Qt buttons.
 * The base TDialogs::AskCut offers no cut area, while TQtDialogs hands the picture to
 * ExecCutDialog.
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/CutDialog.h"

namespace app {

namespace {

// Shared by ShowMessage and ShowError, which differ only in the icon; the title is the application
// name and the call blocks until the single Ok button or the window closes the box.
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
  // A cancel, or an accepted dialog with no selection, yields nullopt; in ExistingFile mode an
  // accepted dialog carries the one chosen path.
  if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
    return std::nullopt;
  return fileDialog.selectedFiles().constFirst();
}

TSaveFailureChoice TQtDialogs::AskSaveFailure(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                  message + QStringLiteral("\n\nどうしますか？"), QMessageBox::NoButton, parent);
  QPushButton* retry = box.addButton(QStringLiteral("再試行"), QMessageBox::AcceptRole);
  QPushButton* elsewhere =
      box.addButton(QStringLiteral("別のフォルダに保存..."), QMessageBox::ActionRole);
  QPushButton* discard = box.addButton(QStringLiteral("保存せずに終了"), QMessageBox::DestructiveRole);
  QPushButton* keepOpen = box.addButton(QStringLiteral("終了しない"), QMessageBox::RejectRole);
  // Enter retries, while Escape maps to the keep-open button, so an accidental key press never
  // discards data.
  box.setDefaultButton(retry);
  box.setEscapeButton(keepOpen);
  box.exec();
  if (box.clickedButton() == retry) return TSaveFailureChoice::Retry;
  if (box.clickedButton() == elsewhere) return TSaveFailureChoice::SaveElsewhere;
  if (box.clickedButton() == discard) return TSaveFailureChoice::CloseWithoutSaving;
  // Reached by the keep-open button, by Escape and by any close that set no clicked button, so the
  // window stays open by default.
  return TSaveFailureChoice::KeepOpen;
}

std::optional<QString> TQtDialogs::ChooseFolder(QWidget* parent, const QString& caption) {
  const QString folder = QFileDialog::getExistingDirectory(parent, caption);
  // getExistingDirectory returns an empty string on cancel, which becomes nullopt.
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

bool TQtDialogs::Confirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
  // "No" is both default and escape button, so Enter, Escape or closing the box all decline; only
  // a click on "yes" returns true.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

// The base version never offers a cut area.
std::optional<QRect> TDialogs::AskCut(QWidget*, const QImage&) { return std::nullopt; }

std::optional<QRect> TQtDialogs::AskCut(QWidget* parent, const QImage& picture) {
  return ExecCutDialog(parent, picture);
}

}  // namespace app
