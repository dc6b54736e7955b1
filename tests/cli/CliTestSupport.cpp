#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <memory>

#include "records/Registration.h"
#include "rtl/datamodule.h"

namespace clitest {

namespace {

// One application object for every test; the window test needs widgets.
class TQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    FApplication = std::make_unique<QApplication>(argc, argv);
    records::RegisterRecordClasses();
    rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo()});
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment* const gQt =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace

TRun Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  TRun run;
  if (!process.waitForFinished(60000)) {
    ADD_FAILURE() << program.toStdString()
                  << " did not finish: " << process.errorString().toStdString();
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = QString::fromUtf8(process.readAllStandardOutput());
  run.Err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

TRun Recognize(const QStringList& arguments) { return Run(RecognizeProgram(), arguments); }

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    ADD_FAILURE() << "cannot write " << path.toStdString();
}

}  // namespace clitest
