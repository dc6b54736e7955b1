// The first start of a program folder, answered through the dialog layer: the
// demo runs on a copy of its own and leaves the player's folder as it was; own
// data is the plain first start of the window, byte for byte.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <map>

#include "AnsweringDialogs.h"
#include "CliTestSupport.h"
#include "DemoData.h"
#include "app/dialogs/Dialogs.h"
#include "app/lifecycle/FirstStart.h"
#include "app/window/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/files.h"

namespace {

using app::TFirstStartChoice;
using clitest::FilesIn;
using clitest::ReadFile;
using clitest::TAnsweringDialogs;
using clitest::TFiles;
using clitest::WriteFile;

// A program folder as `make run` or the Windows zip leaves it: the demo in "demo".
class TProgramFolder {
 public:
  explicit TProgramFolder(bool withDemo = true) {
    if (!withDemo) return;
    for (const auto& [name, bytes] : FilesIn(clitest::DemoDir()))
      WriteFile(Path(QStringLiteral("demo/") + name), bytes);
  }
  QString Path(const QString& name = QString()) const {
    return name.isEmpty() ? FDir.path() : FDir.path() + u'/' + name;
  }
  QString ExePath() const { return Path(QStringLiteral("VeldaProject1")); }

 private:
  QTemporaryDir FDir;
};

// A start of the program in the folder, with the dialog layer answering.
struct TProgramRun {
  std::shared_ptr<TAnsweringDialogs> Dialogs = std::make_shared<TAnsweringDialogs>();
  app::TStart Start;

  TProgramRun(const TProgramFolder& folder, TFirstStartChoice answer,
              const QStringList& arguments = {}) {
    Dialogs->Answer = answer;
    app::PrepareStart(Start, folder.Path(), QStringList{folder.ExePath()} + arguments, *Dialogs);
  }
  // The window of the start, shown and closed as the player does.
  void ShowAndClose(const TProgramFolder& folder, const std::function<void(app::TForm1&)>& use) {
    ASSERT_TRUE(Start.OpensWindow());
    app::TFormEnvironment environment{folder.ExePath(), folder.ExePath(), Dialogs};
    Start.Configure(environment);
    app::TForm1 form(std::move(environment));
    form.show();
    if (use) use(form);
    EXPECT_TRUE(form.close());
  }
};

// -1 for no book, so that a missing book is told from an empty one.
int RecordsOrMinusOne(const records::TBook* book) { return book ? book->Items()->GetCount() : -1; }

TEST(FirstStart, OwnDataIsThePlainFirstStartByteForByte) {
  TProgramFolder folder;
  const TFiles demo = FilesIn(folder.Path());
  {
    TProgramRun run(folder, TFirstStartChoice::OwnData);
    ASSERT_EQ(run.Dialogs->Questions.size(), 1u);
    EXPECT_EQ(run.Dialogs->Questions[0], app::FirstStartQuestion());
    EXPECT_EQ(run.Start.DataFolder, folder.Path());
    EXPECT_FALSE(run.Start.Demo);
    run.ShowAndClose(folder, [](app::TForm1& form) {
      EXPECT_EQ(form.windowTitle(), "Velda Project1");
      EXPECT_EQ(RecordsOrMinusOne(form.DBook), 0);
      EXPECT_EQ(RecordsOrMinusOne(form.BBook), 0);
    });
    EXPECT_TRUE(run.Dialogs->Shown.empty());
  }

  // The same window started straight in an empty folder, as the program did before the question.
  TProgramFolder plain(false);
  {
    auto dialogs = std::make_shared<TAnsweringDialogs>();
    app::TForm1 form(app::TFormEnvironment{plain.ExePath(), plain.ExePath(), dialogs});
    form.show();
    EXPECT_TRUE(form.close());
  }
  TFiles written = FilesIn(folder.Path());
  for (const auto& [name, bytes] : demo) {
    EXPECT_EQ(written[name], bytes) << name.toStdString();
    written.erase(name);
  }
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, FilesIn(plain.Path()));
}

TEST(FirstStart, TheDemoRunsOnItsOwnCopyAndLeavesTheProgramFolderAsItWas) {
  TProgramFolder folder;
  const TFiles before = FilesIn(folder.Path());
  QString demoFolder;
  {
    TProgramRun run(folder, TFirstStartChoice::Demo);
    ASSERT_EQ(run.Dialogs->Questions.size(), 1u);
    ASSERT_TRUE(run.Start.Demo);
    demoFolder = run.Start.DataFolder;
    EXPECT_NE(QDir(demoFolder).absolutePath(), QDir(folder.Path()).absolutePath());
    EXPECT_EQ(run.Start.PicturesFolder, demoFolder + QStringLiteral("/screenshots"));
    // A working copy of the demo, every file as the demo has it.
    for (const auto& [name, bytes] : FilesIn(clitest::DemoDir()))
      EXPECT_EQ(ReadFile(demoFolder + u'/' + name), bytes) << name.toStdString();
    // The program's folder is free while the demo runs: the demo holds its own.
    {
      TAnsweringDialogs other;
      EXPECT_NE(app::LockDataFolder(folder.Path(), other), nullptr);
      EXPECT_EQ(app::LockDataFolder(demoFolder, other), nullptr);
    }
    run.ShowAndClose(folder, [&](app::TForm1& form) {
      EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Velda Project1")));
      EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("デモ")));
      EXPECT_EQ(form.AppPath, QDir(demoFolder).absolutePath() + u'/');
      EXPECT_EQ(RecordsOrMinusOne(form.DBook), static_cast<int>(cli::DemoCharas().size()));
      EXPECT_EQ(RecordsOrMinusOne(form.BBook), static_cast<int>(cli::DemoBattles().size()));
      // A battle recorded in the demo stays in the demo.
      form.Label4->setText(QStringLiteral("a,b,c,d,e"));
      form.Button12->click();
    });
    EXPECT_TRUE(run.Dialogs->Shown.empty());
    EXPECT_TRUE(QFileInfo::exists(demoFolder + QStringLiteral("/Party.bak")));
    run.Start.Finish();
    EXPECT_FALSE(QFileInfo::exists(demoFolder));
    EXPECT_EQ(FilesIn(folder.Path()), before);
  }

  // Nothing was written: the next start asks again.
  TProgramRun again(folder, TFirstStartChoice::Quit);
  EXPECT_EQ(again.Dialogs->Questions.size(), 1u);
}

TEST(FirstStart, ClosingTheQuestionEndsWithoutAWindowOrAFile) {
  TProgramFolder folder;
  const TFiles before = FilesIn(folder.Path());
  {
    TProgramRun run(folder, TFirstStartChoice::Quit);
    EXPECT_EQ(run.Dialogs->Questions.size(), 1u);
    EXPECT_FALSE(run.Start.OpensWindow());
    EXPECT_EQ(run.Start.ExitCode, 0);
  }
  EXPECT_EQ(FilesIn(folder.Path()), before);
}

struct TAskCase {
  const char* label;
  const char* existing;  // a file in the program folder, or none
  bool withDemo;
  bool asked;
};

void PrintTo(const TAskCase& c, std::ostream* out) { *out << c.label; }

const TAskCase kAskCases[] = {
    {"fresh_folder", nullptr, true, true},
    {"character_database_in_other_letter_case", "chara.dfm", true, false},
    {"battle_database", "Party.dfm", true, false},
    {"character_list", "CHARA.CSV", true, false},
    {"battle_list", "battle.csv", true, false},
    {"settings_file", "VeldaProject1.ini", true, false},
    {"a_backup_only", "party.ba2", true, false},
    {"an_unrelated_file", "notes.txt", true, true},
    {"no_demo", nullptr, false, false},
};

class FirstStartQuestion : public ::testing::TestWithParam<TAskCase> {};

TEST_P(FirstStartQuestion, IsAskedOnlyOfAFolderWithoutData) {
  const TAskCase& c = GetParam();
  TProgramFolder folder(c.withDemo);
  if (c.existing) WriteFile(folder.Path(QString::fromUtf8(c.existing)), "mine");
  const TFiles before = FilesIn(folder.Path());
  {
    TProgramRun run(folder, TFirstStartChoice::Quit);
    EXPECT_EQ(run.Dialogs->Questions.size(), c.asked ? 1u : 0u);
    // Not asked: the player's own folder, as ever.
    if (!c.asked) {
      EXPECT_EQ(run.Start.DataFolder, folder.Path());
    }
  }
  EXPECT_EQ(FilesIn(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, FirstStartQuestion, ::testing::ValuesIn(kAskCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FirstStart, TheDemoArgumentOpensTheDemoBesideThePlayersData) {
  TProgramFolder folder;
  WriteFile(folder.Path(QStringLiteral("Party.dfm")), ReadFile(clitest::DemoDir() + "/Party.dfm"));
  // The player's own window holds the folder meanwhile.
  TProgramRun own(folder, TFirstStartChoice::OwnData);
  ASSERT_TRUE(own.Start.OpensWindow());
  const TFiles before = FilesIn(folder.Path());
  {
    TProgramRun run(folder, TFirstStartChoice::OwnData, {QString::fromLatin1(app::kDemoArgument)});
    EXPECT_TRUE(run.Dialogs->Questions.empty());
    ASSERT_TRUE(run.Start.Demo) << (run.Dialogs->Shown.empty()
                                        ? std::string()
                                        : run.Dialogs->Shown[0].toStdString());
    run.ShowAndClose(folder, nullptr);
  }
  EXPECT_EQ(FilesIn(folder.Path()), before);
}

// The demo's copy goes when the window closes: a close that cannot write it
// puts nothing among the player's rescues and promises nothing.
TEST(FirstStart, TheDemoNeverRescuesIntoThePlayersFolders) {
  TProgramFolder folder;
  const TFiles before = FilesIn(folder.Path());
  QTemporaryDir playersRescues;
  TProgramRun run(folder, TFirstStartChoice::Demo);
  ASSERT_TRUE(run.Start.Demo);
  app::TFormEnvironment environment{
      folder.ExePath(), folder.ExePath(), run.Dialogs, {playersRescues.path()}};
  run.Start.Configure(environment);
  app::TForm1 form(std::move(environment));
  form.show();
  const QString demoFolder = run.Start.DataFolder;
  const rtl::FileFaultHook previous = rtl::SetFileFaultHook(
      [&](rtl::FileStep, const QString& path) { return path.startsWith(demoFolder); });
  testing::internal::CaptureStderr();
  EXPECT_EQ(form.CloseForSignal(), std::optional<int>(1));
  const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
  rtl::SetFileFaultHook(previous);
  EXPECT_TRUE(said.contains(QStringLiteral("デモ"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("次の起動時"))) << said.toStdString();
  EXPECT_TRUE(FilesIn(playersRescues.path()).empty());
  EXPECT_TRUE(QDir(playersRescues.path()).isEmpty());
  run.Start.Finish();
  EXPECT_EQ(FilesIn(folder.Path()), before);
}

TEST(FirstStart, ADemoThatCannotBeFoundIsReported) {
  TProgramFolder folder(false);
  TProgramRun run(folder, TFirstStartChoice::OwnData, {QString::fromLatin1(app::kDemoArgument)});
  EXPECT_FALSE(run.Start.OpensWindow());
  EXPECT_EQ(run.Start.ExitCode, 1);
  ASSERT_EQ(run.Dialogs->Shown.size(), 1u);
  EXPECT_TRUE(run.Dialogs->Shown[0].contains(QStringLiteral("デモデータが見つかりません")));
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST(FirstStart, ASecondCopyIsToldBeforeAnyQuestion) {
  TProgramFolder folder;
  TProgramRun first(folder, TFirstStartChoice::OwnData);
  ASSERT_TRUE(first.Start.OpensWindow());
  TProgramRun second(folder, TFirstStartChoice::Demo);
  EXPECT_TRUE(second.Dialogs->Questions.empty());
  EXPECT_FALSE(second.Start.OpensWindow());
  EXPECT_EQ(second.Start.ExitCode, 3);
  EXPECT_EQ(second.Dialogs->Shown.size(), 1u);
}

}  // namespace
