/*
 * Implements the window's dialogs with Qt: TQtDialogs answers each TDialogs call with a modal
 * QMessageBox, a QFileDialog, or the cut and teach dialogs, while TDialogs' own defaults answer
 * with no one to ask. Each box takes the application name as its title, runs exec, and maps the
 * button that was clicked back to an enum value. The escape button of each question picks the
 * answer that changes nothing, and so does any click that matches no button.
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "app/dialogs/CutDialog.h"
#include "app/dialogs/TeachDialog.h"

namespace app {

namespace {

// An information or error box with the application's name as its title and a single OK button.
void Box(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void TQtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  Box(parent, QMessageBox::NoIcon, text);
}

void TDialogs::ShowDetailedMessage(QWidget* parent, const QString& text, const QString& details) {
  // With no details the text stands alone; otherwise the details follow it after a blank line.
  ShowMessage(parent, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details);
}

void TQtDialogs::ShowDetailedMessage(QWidget* parent, const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                  parent);
  // Qt hides the detailed text behind a button of the box until the user asks for it.
  box.setDetailedText(details);
  box.exec();
}

void TQtDialogs::ShowError(QWidget* parent, const QString& message) {
  Box(parent, QMessageBox::Critical, message);
}

std::optional<QString> TQtDialogs::OpenFile(QWidget* parent, const TOpenDialog& dialog) {
  QFileDialog fileDialog(parent, QString(), dialog.InitialDir);
  fileDialog.setFileMode(QFileDialog::ExistingFile);
  auto filter = [](const QString& name, const QString& mask) {
    return name + QStringLiteral(" (") + mask + QStringLiteral(")");
  };
  // The first type comes first, then MoreTypes in order; a name "Party" with mask "party.dfm"
  // gives "Party (party.dfm)".
  QStringList filters{filter(dialog.FilterName, dialog.FilterMask)};
  for (const TFileType& type : dialog.MoreTypes) filters << filter(type.Name, type.Mask);
  fileDialog.setNameFilters(filters);
  // The mask names a file whose letter case varies ("Party.dfm" is "party.dfm").
  fileDialog.setFilter(fileDialog.filter() & ~QDir::CaseSensitive);
  // A cancel or an empty selection gives nothing; ExistingFile mode allows only one file, so the
  // first one is the choice.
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
  QPushButton* discard =
      box.addButton(QStringLiteral("保存せずに終了"), QMessageBox::DestructiveRole);
  QPushButton* keepOpen = box.addButton(QStringLiteral("終了しない"), QMessageBox::RejectRole);
  // Enter retries, and Esc keeps the window open.
  box.setDefaultButton(retry);
  box.setEscapeButton(keepOpen);
  box.exec();
  if (box.clickedButton() == retry) return TSaveFailureChoice::Retry;
  if (box.clickedButton() == elsewhere) return TSaveFailureChoice::SaveElsewhere;
  if (box.clickedButton() == discard) return TSaveFailureChoice::CloseWithoutSaving;
  // Esc, closing the box and any unmatched click all fall through to keeping the window open.
  return TSaveFailureChoice::KeepOpen;
}

std::optional<QString> TQtDialogs::ChooseFolder(QWidget* parent, const QString& caption) {
  const QString folder = QFileDialog::getExistingDirectory(parent, caption);
  // Qt gives an empty path when the user cancels.
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

bool TQtDialogs::Confirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
  // Both Enter and Esc answer no, so only a deliberate click on はい confirms.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

TFirstStartChoice TQtDialogs::AskFirstStart(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                  QMessageBox::NoButton, parent);
  QPushButton* demo = box.addButton(QStringLiteral("デモを試す"), QMessageBox::AcceptRole);
  QPushButton* own = box.addButton(QStringLiteral("自分のデータで始める"), QMessageBox::AcceptRole);
  // Closing the question ends the program without touching a file.
  QPushButton* quit = box.addButton(QStringLiteral("終了"), QMessageBox::RejectRole);
  box.setDefaultButton(demo);
  box.setEscapeButton(quit);
  box.exec();
  // Both of the first two buttons accept, so the clicked button tells them apart; everything else
  // quits.
  if (box.clickedButton() == demo) return TFirstStartChoice::Demo;
  if (box.clickedButton() == own) return TFirstStartChoice::OwnData;
  return TFirstStartChoice::Quit;
}

// Without a person to ask, the whole picture is used.
TCutChoice TDialogs::AskCut(QWidget*, const QImage&) { return TCutChoice::Whole(); }

TCutChoice TQtDialogs::AskCut(QWidget* parent, const QImage& picture) {
  return ExecCutDialog(parent, picture);
}

std::optional<TTeachAnswer> TDialogs::AskTeach(QWidget*, const TTeachRequest&) {
  return std::nullopt;
}

std::optional<TTeachAnswer> TQtDialogs::AskTeach(QWidget* parent, const TTeachRequest& request) {
  TTeachDialog dialog(parent, request);
  // The answer is read only after an accept.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Answer();
}

}  // namespace app
