// The installed program's start, as a process: an end requested while the first
// start's question is open, and the end of a demo window, leave the program's
// folder as it was and remove the demo's copy.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <map>

#include "CliTestSupport.h"

namespace {

using clitest::FilesIn;

// Waits up to 30 s for the file; true when it came.
bool WaitFor(const std::function<bool()>& came) {
  for (int i = 0; i < 300; ++i) {
    if (came()) return true;
    QThread::msleep(100);
  }
  return false;
}

class ProgramStart : public ::testing::Test {
 protected:
  QTemporaryDir program;  // `make run` installs here
  QTemporaryDir temp;     // the program's temporary folder

  void SetUp() override {
    const clitest::TRun install =
        clitest::Run(QStringLiteral(VELDA_CMAKE),
                     {"--install", QStringLiteral(VELDA_BINARY_DIR), "--prefix", program.path()});
    ASSERT_EQ(install.ExitCode, 0) << install.Err.toStdString();
  }
  // Starts the program offscreen, waits until `ready`, lets it settle and asks it to end.
  int StartAndEnd(const QStringList& arguments, const std::function<bool()>& ready) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(program.path());
    process.start(program.filePath(QStringLiteral("VeldaProject1")), arguments);
    EXPECT_TRUE(process.waitForStarted());
    EXPECT_TRUE(WaitFor(ready));
    QThread::msleep(3000);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    EXPECT_TRUE(process.waitForFinished(30000));
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }
  bool Locked(const QString& folder) const {
    return QFileInfo::exists(folder + QStringLiteral("/VeldaProject1.lock"));
  }
  QStringList DemoCopies() const {
    return QDir(temp.path()).entryList({QStringLiteral("VeldaProject1-demo-*")}, QDir::Dirs);
  }
};

TEST_F(ProgramStart, AnEndDuringTheFirstQuestionLeavesTheFolderAsItWas) {
  const auto before = FilesIn(program.path());
  EXPECT_EQ(StartAndEnd({}, [&] { return Locked(program.path()); }), 0);
  EXPECT_EQ(FilesIn(program.path()), before);
}

TEST_F(ProgramStart, AnEndOfTheDemoRemovesItsCopyAndWritesNothingBesideTheProgram) {
  const auto before = FilesIn(program.path());
  EXPECT_EQ(StartAndEnd({QStringLiteral("--demo")},
                        [&] {
                          const QStringList copies = DemoCopies();
                          return !copies.isEmpty() && Locked(temp.filePath(copies[0]));
                        }),
            0);
  EXPECT_EQ(FilesIn(program.path()), before);
  EXPECT_EQ(DemoCopies(), QStringList());
}

}  // namespace
