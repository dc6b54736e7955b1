#pragma once
// The one application object of the benchmark program, on the offscreen
// platform, made on first use; message boxes that record instead of waiting.
#include <QApplication>
#include <QStringList>

#include "app/Dialogs.h"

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
  QStringList Errors;
};

}  // namespace bench
