#pragma once
// The one application object of the benchmark program, on the offscreen
// platform, made on first use; message boxes that record instead of waiting.
#include <QApplication>
#include <QStringList>
#include <memory>

#include "app/dialogs/Dialogs.h"
#include "app/window/VeldaUnit1.h"

namespace bench {

inline void EnsureApplication() {
  if (qApp) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "velda-bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

class TSilentDialogs : public app::TDialogs {
 public:
  void ShowMessage(QWidget*, const QString&) override {}
  void ShowError(QWidget*, const QString& message) override { Errors << message; }
  std::optional<QString> OpenFile(QWidget*, const app::TOpenDialog&) override { return {}; }
  app::TSaveFailureChoice AskSaveFailure(QWidget*, const QString& message) override {
    Errors << message;
    return app::TSaveFailureChoice::KeepOpen;
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString&) override { return {}; }
  bool Confirm(QWidget*, const QString&) override { return false; }
  app::TFirstStartChoice AskFirstStart(QWidget*, const QString&) override {
    return app::TFirstStartChoice::OwnData;
  }
  QStringList Errors;
};

// A window of the program as if it ran from folder, with boxes that nobody answers.
inline std::unique_ptr<app::TForm1> NewWindow(
    const QString& folder,
    std::shared_ptr<TSilentDialogs> dialogs = std::make_shared<TSilentDialogs>()) {
  EnsureApplication();
  app::TFormEnvironment environment;
  environment.ExePath = folder + QStringLiteral("/VeldaProject1");
  environment.CommandLine = environment.ExePath;
  environment.Dialogs = std::move(dialogs);
  return std::make_unique<app::TForm1>(std::move(environment));
}

}  // namespace bench
