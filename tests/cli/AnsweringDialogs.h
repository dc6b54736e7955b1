#pragma once
// Dialogs for the windows and starts of these tests: they record what a person
// would be shown and answer the first start's question as told.
#include <optional>
#include <vector>

#include "app/dialogs/Dialogs.h"

namespace clitest {

class TAnsweringDialogs : public app::TDialogs {
 public:
  void ShowMessage(QWidget*, const QString& text) override { Shown.push_back(text); }
  void ShowError(QWidget*, const QString& message) override { Shown.push_back(message); }
  std::optional<QString> OpenFile(QWidget*, const app::TOpenDialog&) override { return {}; }
  app::TSaveFailureChoice AskSaveFailure(QWidget*, const QString& message) override {
    Shown.push_back(message);
    return app::TSaveFailureChoice::KeepOpen;
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString&) override { return {}; }
  bool Confirm(QWidget*, const QString&) override { return false; }
  app::TFirstStartChoice AskFirstStart(QWidget*, const QString& text) override {
    Questions.push_back(text);
    return Answer;
  }
  app::TFirstStartChoice Answer = app::TFirstStartChoice::Quit;
  std::vector<QString> Questions;
  std::vector<QString> Shown;
};

}  // namespace clitest
