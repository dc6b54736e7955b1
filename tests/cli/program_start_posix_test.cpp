// The installed program's start, as a process: an end requested while any box
// of the start is open, and the end of a demo window, leave the program's
// folder as it was (or written as a close writes it) and remove the demo's copy.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <map>

#include "CliTestSupport.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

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
 public:
  QTemporaryDir program;  // `make run` installs here
  QTemporaryDir temp;     // the program's temporary folder
  QTemporaryDir runtime;  // the user's runtime folder: the program keeps a lock there
  QTemporaryDir data;     // the user's data folder: rescues go there
  bool RunningAtTheEnd = false;
  std::unique_ptr<QLockFile> Held;  // a lock of another copy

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
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(program.path());
    process.start(program.filePath(QStringLiteral("VeldaProject1")), arguments);
    EXPECT_TRUE(process.waitForStarted());
    EXPECT_TRUE(WaitFor(ready));
    QThread::msleep(3000);
    // The box is still open: the program has not ended on its own.
    RunningAtTheEnd = process.state() == QProcess::Running;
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

// Every box the start can show, open when the end is asked for.
struct StartBox {
  const char* label;
  std::function<void(ProgramStart&)> prepare;
  QStringList arguments;
  // Checks the files afterwards, given those before the start.
  std::function<void(ProgramStart&, const clitest::TFiles&)> expect;
};

QString DemoFile(const char* name) { return clitest::DemoDir() + u'/' + QLatin1String(name); }

// The formations a battle database file holds, read as the program reads it.
QStringList Formations(const QString& path) {
  rtl::TDataModule container(nullptr);
  persistence::ReadComponentResFile(path, &container);
  QStringList formations;
  const auto* book =
      dynamic_cast<records::TBook*>(container.FindComponent(QStringLiteral("Book_ID2")));
  for (int i = 0; book && i < book->Items()->GetCount(); ++i)
    formations << dynamic_cast<records::TDataItem*>(book->Items()->GetItem(i))
                      ->GetStringByName(QStringLiteral("party"));
  return formations;
}

void PlayersData(ProgramStart& start) {
  for (const char* name : {"Chara.dfm", "Party.dfm"})
    clitest::WriteFile(start.program.filePath(QLatin1String(name)),
                       clitest::ReadFile(DemoFile(name)));
}

void AsBefore(ProgramStart& start, const clitest::TFiles& before) {
  EXPECT_EQ(FilesIn(start.program.path()), before);
}

// A rescue of the program's folder, newer than its databases.
void Rescued(ProgramStart& start) {
  PlayersData(start);
  const QDateTime old = QDateTime::currentDateTime().addDays(-1);
  for (const char* name : {"Chara.dfm", "Party.dfm"}) {
    QFile file(start.program.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  const QString rescue =
      start.data.filePath(QStringLiteral("VeldaProject1/VeldaProject1-rescue-20261201-120000-7"));
  ASSERT_TRUE(QDir().mkpath(rescue));
  clitest::WriteFile(rescue + QStringLiteral("/Party.dfm"),
                     clitest::ReadFile(DemoFile("Party.dfm")));
  clitest::WriteFile(rescue + QStringLiteral("/rescued-from.txt"),
                     (QDir(start.program.path()).absolutePath() + u'/').toUtf8());
}

const StartBox kStartBoxes[] = {
    {"folder_in_use",
     [](ProgramStart& start) {
       PlayersData(start);
       // Another copy: this process, which runs.
       start.Held = std::make_unique<QLockFile>(
           start.program.filePath(QStringLiteral("VeldaProject1.lock")));
       ASSERT_TRUE(start.Held->tryLock(0));
     },
     {},
     AsBefore},
    {"lock_of_another_computer",
     [](ProgramStart& start) {
       PlayersData(start);
       clitest::WriteFile(start.program.filePath(QStringLiteral("VeldaProject1.lock")),
                          "4242\nVeldaProject1\nOLD-DESKTOP\n");
     },
     {},
     AsBefore},
    {"folder_where_the_lock_goes",
     [](ProgramStart& start) {
       PlayersData(start);
       clitest::WriteFile(start.program.filePath(QStringLiteral("VeldaProject1.lock/notes.txt")),
                          "notes");
     },
     {},
     AsBefore},
    {"demo_not_found",
     [](ProgramStart& start) {
       ASSERT_TRUE(QDir(start.program.filePath(QStringLiteral("demo"))).removeRecursively());
     },
     {QStringLiteral("--demo")},
     AsBefore},
    {"rescue_question",
     Rescued,
     {},
     [](ProgramStart& start, const clitest::TFiles& before) {
       AsBefore(start, before);
       // Still there and still pointing here: the next start asks again.
       const auto rescue = FilesIn(start.data.path());
       EXPECT_EQ(rescue.size(), 2u);
       EXPECT_EQ(
           rescue.count("VeldaProject1/VeldaProject1-rescue-20261201-120000-7/rescued-from.txt"),
           1u);
     }},
    {"damaged_database",
     [](ProgramStart& start) {
       PlayersData(start);
       clitest::WriteFile(start.program.filePath(QStringLiteral("Party.bak")),
                          clitest::ReadFile(DemoFile("Party.dfm")));
       clitest::WriteFile(start.program.filePath(QStringLiteral("Party.dfm")), "damaged");
     },
     {},
     // The close writes what the start loaded from the backup; the damaged file stays aside.
     [](ProgramStart& start, const clitest::TFiles&) {
       EXPECT_FALSE(Formations(DemoFile("Party.dfm")).isEmpty());
       EXPECT_EQ(Formations(start.program.filePath(QStringLiteral("Party.dfm"))),
                 Formations(DemoFile("Party.dfm")));
       EXPECT_EQ(QDir(start.program.path()).entryList({"Party.dfm.damaged-*"}).size(), 1);
     }},
};

class StartBoxes : public ProgramStart, public ::testing::WithParamInterface<StartBox> {};

TEST_P(StartBoxes, AnEndWhileTheBoxIsOpenEndsTheProgram) {
  GetParam().prepare(*this);
  const auto before = FilesIn(program.path());
  EXPECT_EQ(StartAndEnd(GetParam().arguments, [] { return true; }), 0);
  EXPECT_TRUE(RunningAtTheEnd);
  GetParam().expect(*this, before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, StartBoxes, ::testing::ValuesIn(kStartBoxes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
