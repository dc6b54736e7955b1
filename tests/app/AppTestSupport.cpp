#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "records/Registration.h"

namespace apptest {

namespace {

// One application object for every test of the program, on the offscreen platform.
class TQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    FApplication = std::make_unique<QApplication>(argc, argv);
    records::RegisterRecordClasses();
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment* const gQt =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace

QByteArray TAppFolder::Read(const QString& name) const {
  QFile file(File(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TAppFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile file(File(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    ADD_FAILURE() << "cannot write " << name.toStdString();
}

TTestForm::TTestForm(const TAppFolder& folder, const QString& arguments)
    : TTestForm(folder.ExePath(),
                arguments.isEmpty() ? folder.ExePath() : folder.ExePath() + u' ' + arguments) {}

TTestForm::TTestForm(const QString& exePath, const QString& commandLine) {
  app::TFormEnvironment environment;
  environment.ExePath = exePath;
  environment.CommandLine = commandLine;
  environment.Dialogs = Dialogs;
  Form = std::make_unique<app::TForm1>(std::move(environment));
}

}  // namespace apptest
