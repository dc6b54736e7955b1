/*
 * Builds the test windows and the helpers for the temporary application folder. Each TTestForm
 * constructor ends in Open, which puts the program path, the command line, the shared fake dialogs
 * and the rescue folders into one environment and creates the window from it. Read and Write reach
 * files by name inside the folder, and RequestEnd asks the program to end the way the system
 * would.
 */
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

#include "QtTestApplication.h"
#include "app/lifecycle/SignalClose.h"

namespace apptest {

QByteArray TAppFolder::Read(const QString& name) const {
  QFile file(File(name));
  // A file that cannot be opened reads as empty bytes, so a missing file and an empty one look
  // alike here.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TAppFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile file(File(name));
  // A short write fails the test just as a failed open does.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    ADD_FAILURE() << "cannot write " << name.toStdString();
}

TTestForm::TTestForm(const TAppFolder& folder, const QString& arguments)
    : TTestForm(folder.ExePath(),
                arguments.isEmpty() ? folder.ExePath() : folder.ExePath() + u' ' + arguments,
                {folder.RescueBase()}) {}

TTestForm::TTestForm(const TAppFolder& folder, std::shared_ptr<TFakeDialogs> dialogs)
    : Dialogs(std::move(dialogs)) {
  // Open runs only after Dialogs holds the test's own object, so the window asks that object
  // rather than the default one.
  Open(folder.ExePath(), folder.ExePath(), {folder.RescueBase()});
}

TTestForm::TTestForm(const QString& exePath, const QString& commandLine,
                     const QStringList& rescueBases) {
  Open(exePath, commandLine, rescueBases);
}

void TTestForm::Open(const QString& exePath, const QString& commandLine,
                     const QStringList& rescueBases) {
  app::TFormEnvironment environment;
  environment.ExePath = exePath;
  environment.CommandLine = commandLine;
  environment.Dialogs = Dialogs;
  environment.RescueBases = rescueBases;
  Form = std::make_unique<app::TForm1>(std::move(environment));
}

void RequestEnd() {
#ifdef _WIN32
  constexpr unsigned long kCtrlC = 0;  // CTRL_C_EVENT
  ASSERT_TRUE(app::TSignalCloser::HandleConsoleEvent(kCtrlC));
#else
  ASSERT_EQ(std::raise(SIGTERM), 0);
#endif
}

}  // namespace apptest
