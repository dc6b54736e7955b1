#pragma once
// Windows for tests: each lives in its own temporary application folder, with
// dialogs that record what they would show instead of waiting for a person.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialogs/Dialogs.h"
#include "app/dialogs/TeachDialog.h"
#include "app/window/ScreenFit.h"
#include "app/window/VeldaUnit1.h"
#include "util/PelkSettings.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << '"' << bytes.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '[' << texts.join(QStringLiteral("|")).toStdString() << ']';
}

namespace apptest {

// The name of a parameterised test: the case's label with every character
// that a test name cannot hold as "_".
struct LabelName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name;
    for (const char* p = info.param.label; *p; ++p)
      name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
  }
};

class TFakeDialogs : public app::TDialogs {
 public:
  void ShowMessage(QWidget*, const QString& text) override { Messages.push_back(text); }
  // Recorded among the messages; its details beside them.
  void ShowDetailedMessage(QWidget* parent, const QString& text, const QString& details) override {
    MessageDetails.push_back(details);
    ShowMessage(parent, text);
  }
  void ShowError(QWidget*, const QString& message) override { Errors.push_back(message); }
  std::optional<QString> OpenFile(QWidget*, const app::TOpenDialog& dialog) override {
    OpenedWith.push_back(dialog.FilterName + u'|' + dialog.FilterMask);
    OpenedDialogs.push_back(dialog);
    return Answer;
  }

  app::TSaveFailureChoice AskSaveFailure(QWidget*, const QString& message) override {
    SaveFailures.push_back(message);
    if (SaveFailureAnswers.empty()) return app::TSaveFailureChoice::KeepOpen;
    const app::TSaveFailureChoice answer = SaveFailureAnswers.front();
    SaveFailureAnswers.erase(SaveFailureAnswers.begin());
    return answer;
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString&) override { return FolderAnswer; }
  bool Confirm(QWidget*, const QString& text) override {
    Confirmations.push_back(text);
    return ConfirmAnswer;
  }
  app::TFirstStartChoice AskFirstStart(QWidget*, const QString& text) override {
    FirstStartQuestions.push_back(text);
    return FirstStartAnswer;
  }
  app::TCutChoice AskCut(QWidget*, const QImage& picture) override {
    CutAskedFor.push_back(picture.size());
    if (CutCancelled) return app::TCutChoice::Cancel();
    return CutAnswer ? app::TCutChoice::CutTo(*CutAnswer) : app::TCutChoice::Whole();
  }

  // The real teach dialog, opened without waiting: TeachDriver works its
  // widgets as a player would; the answer is what the dialog then holds.
  std::optional<app::TTeachAnswer> AskTeach(QWidget* parent,
                                            const app::TTeachRequest& request) override {
    TeachRequests.push_back(request);
    app::TTeachDialog dialog(parent, request);
    dialog.open();
    if (TeachDriver) TeachDriver(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
  }

  std::vector<QString> Messages;
  // The details of each message shown with details, in turn.
  std::vector<QString> MessageDetails;
  std::vector<QString> Errors;
  std::vector<QString> OpenedWith;
  std::vector<app::TOpenDialog> OpenedDialogs;
  std::optional<QString> Answer;
  std::vector<QString> SaveFailures;
  // Answers to the save-failure dialog in turn; when none is left, the window stays open.
  std::vector<app::TSaveFailureChoice> SaveFailureAnswers;
  std::optional<QString> FolderAnswer;
  std::vector<QString> Confirmations;
  bool ConfirmAnswer = false;
  std::vector<QString> FirstStartQuestions;
  app::TFirstStartChoice FirstStartAnswer = app::TFirstStartChoice::Quit;
  // The size of every picture the cut dialog was shown with, and its answer.
  std::vector<QSize> CutAskedFor;
  std::optional<QRect> CutAnswer;  // nothing: the whole picture
  bool CutCancelled = false;       // Esc or the window's close button
  std::vector<app::TTeachRequest> TeachRequests;
  std::function<void(app::TTeachDialog&)> TeachDriver;
};

// A temporary folder that stands for the executable's folder.
class TAppFolder {
 public:
  TAppFolder() : FPath(FDir.path()) {}
  const QString& Path() const { return FPath; }
  // Where the windows of this folder put rescued databases.
  QString RescueBase() const { return FRescue.path(); }
  QString ExePath() const { return FPath + QStringLiteral("/VeldaProject1"); }
  QString File(const QString& name) const { return FPath + u'/' + name; }
  bool Exists(const QString& name) const { return QFile::exists(File(name)); }
  QByteArray Read(const QString& name) const;
  void Write(const QString& name, const QByteArray& bytes) const;
  // Gives a file a name that differs in letter case only. Through a third name:
  // Wine keeps the old spelling on a direct rename (scripts/windows/wine-limits).
  bool Respell(const QString& name, const QString& spelling) const {
    QDir dir(FPath);
    return dir.rename(name, name + QStringLiteral(".respell")) &&
           dir.rename(name + QStringLiteral(".respell"), spelling);
  }
  // The names of the files in the folder, sorted.
  QStringList Files() const { return QDir(FPath).entryList(QDir::Files, QDir::Name); }

 private:
  QTemporaryDir FDir;
  QTemporaryDir FRescue;
  QString FPath;
};

// A window of the application in folder; arguments follow the program path on
// the command line.
struct TTestForm {
  std::shared_ptr<TFakeDialogs> Dialogs = std::make_shared<TFakeDialogs>();
  std::unique_ptr<app::TForm1> Form;

  TTestForm(const TAppFolder& folder, const QString& arguments = QString());
  // A window that asks dialogs of a test's own kind.
  TTestForm(const TAppFolder& folder, std::shared_ptr<TFakeDialogs> dialogs);
  TTestForm(const QString& exePath, const QString& commandLine,
            const QStringList& rescueBases = {});
  app::TForm1* operator->() const { return Form.get(); }

 private:
  void Open(const QString& exePath, const QString& commandLine, const QStringList& rescueBases);
};

// Replaces the primary screen's size for the lifetime of the object.
class TScreenSize {
 public:
  TScreenSize(int width, int height)
      : FPrevious(util::SetScreenSizeSource([width, height] { return QSize(width, height); })) {}
  ~TScreenSize() { util::SetScreenSizeSource(FPrevious); }

 private:
  util::ScreenSizeSource FPrevious;
};

// Replaces the free screen area that the window fits itself into, for the
// lifetime of the object.
class TScreenArea {
 public:
  explicit TScreenArea(QRect area)
      : FPrevious(app::SetScreenAreaSource([area](QPoint) { return area; })) {}
  ~TScreenArea() { app::SetScreenAreaSource(FPrevious); }

 private:
  app::TScreenAreaSource FPrevious;
};

// Room for any place a settings file may hold: the window is left where it was put.
inline const QRect kRoomEverywhere(-100000, -100000, 200000, 200000);

// Asks the program to end as the system does while a TSignalCloser watches: SIGTERM on
// Linux; on Windows the console's Ctrl+C, handed to the handler as Windows would (Wine
// cannot send console events). Either way the close then runs on the window's thread.
void RequestEnd();

}  // namespace apptest
