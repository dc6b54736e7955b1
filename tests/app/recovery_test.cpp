// What the user made survives damaged files and failed saves: the start
// recovers from backups and keeps damaged files aside; a close whose writes
// fail lets the user choose; a signal writes to a rescue folder when it must.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "DatabaseTestSupport.h"
#include "app/lifecycle/FolderLock.h"
#include "app/lifecycle/SignalClose.h"
#include "rtl/files.h"

namespace {

using namespace apptest;

// The files of the folder whose name starts with prefix.
QStringList FilesStartingWith(const TAppFolder& folder, const QString& prefix) {
  // Names from folder.Files() that begin with prefix, in the order Files() gives them.
  QStringList found;
  for (const QString& name : folder.Files())
    if (name.startsWith(prefix)) found << name;
  return found;
}

// Every file of the folder with its bytes.
std::map<QString, QByteArray> Snapshot(const TAppFolder& folder) {
  // Maps every file name to its bytes, so comparing two snapshots shows any file written, removed
  // or added.
  std::map<QString, QByteArray> files;
  for (const QString& name : folder.Files()) files[name] = folder.Read(name);
  return files;
}

// One damage scenario for the battle database; damaged and removed hold space-separated file
// names.
struct DamageCase {
  const char* label;
  const char* damaged;     // files cut short before the start
  const char* removed;     // files deleted before the start
  const char* loadedFrom;  // the copy named in the message; null: nothing reads
  int runs;                // the runs whose battles the loaded copy holds
};

// After five runs: Party.dfm and Party.bak hold P1..P5, party.ba1 P1..P4,
// party.ba2 P1..P3, party.ba3 P1..P2.
const DamageCase kDamages[] = {
    {"database cut short", "Party.dfm", "", "Party.bak", 5},
    {"database and copy cut short", "Party.dfm Party.bak", "", "party.ba1", 4},
    {"only the oldest backup reads", "Party.dfm Party.bak party.ba1 party.ba2", "", "party.ba3", 2},
    {"database missing", "", "Party.dfm", "Party.bak", 5},
    {"nothing reads", "Party.dfm Party.bak party.ba1 party.ba2 party.ba3", "", nullptr, 0},
};

class DamagedBattleDatabase : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBattleDatabase, LoadsTheNewestCopyThatReadsAndOverwritesNoBackup) {
  const DamageCase& c = GetParam();
  TAppFolder folder;
  // Five runs build the chain of copies the comment above kDamages describes.
  for (int run = 1; run <= 5; ++run) RunProgram(folder, run);
  const QStringList damaged = QString::fromLatin1(c.damaged).split(u' ', Qt::SkipEmptyParts);
  // Cutting a file to its first 40 bytes makes it unreadable.
  for (const QString& name : damaged) folder.Write(name, folder.Read(name).left(40));
  for (const QString& name : QString::fromLatin1(c.removed).split(u' ', Qt::SkipEmptyParts))
    ASSERT_TRUE(QFile::remove(folder.File(name)));
  // Kept to check that the copy set aside holds exactly these bytes.
  const QByteArray damagedDatabase = folder.Read("Party.dfm");
  std::map<QString, QByteArray> before = Snapshot(folder);

  {
    TTestForm form(folder);
    form->show();
    EXPECT_TRUE(form.Dialogs->Errors.empty());
    // Book and index hold P1 to P(runs); for "database and copy cut short" party.ba1 is the newest
    // readable copy, so runs is 4.
    EXPECT_EQ(BookTexts(form->BBook, kParty), Upto("P", c.runs));
    EXPECT_EQ(form->BattleIndex.DTekiList, Upto("P", c.runs));
    // Five runs left C1 to C5 in the character database.
    EXPECT_EQ(CharaFile(folder, "Chara.dfm"), Upto("C", 5));  // the other database is untouched
    // Exactly one message, naming Party.dfm and, when a copy was loaded, which one.
    ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
    const QString& message = form.Dialogs->Messages[0];
    EXPECT_TRUE(message.contains(QStringLiteral("Party.dfm"))) << message.toStdString();
    if (c.loadedFrom) {
      EXPECT_TRUE(message.contains(
          QStringLiteral("バックアップ %1 を読み込みました").arg(QLatin1String(c.loadedFrom))))
          << message.toStdString();
    }
    // The damaged database is kept aside under a new name, never deleted.
    const QStringList aside = FilesStartingWith(folder, QStringLiteral("Party.dfm.damaged-"));
    // A removed database leaves nothing to set aside; only a damaged one is renamed, and the
    // message gives its new name.
    if (damaged.contains(QStringLiteral("Party.dfm"))) {
      ASSERT_EQ(aside.size(), 1);
      EXPECT_TRUE(message.contains(aside[0])) << message.toStdString();
      EXPECT_EQ(folder.Read(aside[0]), damagedDatabase);
    } else {
      EXPECT_TRUE(aside.isEmpty());
    }
    // One new battle, so the close must write the database.
    AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("new"));
    ASSERT_TRUE(form->close());
  }
  // Every backup is as it was; the database holds what was loaded and the new battle.
  QStringList expected = Upto("P", c.runs);
  expected << QStringLiteral("new");
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), expected);
  // Without a loaded copy Party.bak must also be unchanged; with one, Party.bak must afterwards
  // equal the written Party.dfm.
  const QStringList keptAsTheyWere =
      c.loadedFrom ? QStringList{"party.ba1", "party.ba2", "party.ba3"}
                   : QStringList{"Party.bak", "party.ba1", "party.ba2", "party.ba3"};
  for (const QString& name : keptAsTheyWere)
    EXPECT_EQ(folder.Read(name), before[name]) << name.toStdString();
  if (c.loadedFrom) {
    EXPECT_EQ(folder.Read("Party.bak"), folder.Read("Party.dfm"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBattleDatabase, ::testing::ValuesIn(kDamages),
                         apptest::LabelName());

// The close stores the taught value in Chara.dfm; the next start finds that file cut to 100 bytes.
TEST(DamagedCharacterDatabase, TaughtParametersComeBackFromTheCopy) {
  TAppFolder folder;
  folder.Write("chara.csv", "a,b,c,Alpha\r\n");
  {
    TTestForm form(folder);
    form->show();
    form->DBook->FindChildByText(kCharaName, QStringLiteral("Alpha"))
        ->AddDocument(QStringLiteral("GazouPara"), QStringLiteral("taught"));
    ASSERT_TRUE(form->close());
  }
  folder.Write("Chara.dfm", folder.Read("Chara.dfm").left(100));
  TTestForm form(folder);
  form->show();
  ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
  // The message names chara.bak, the taught value is back and the tree shows the one character.
  EXPECT_TRUE(form.Dialogs->Messages[0].contains(QStringLiteral("chara.bak")));
  EXPECT_EQ(BookTexts(form->DBook, QStringLiteral("GazouPara")), QStringList{"taught"});
  EXPECT_EQ(form->TreeView1->topLevelItemCount(), 1);
}

TEST(DamagedCharacterDatabase, WithoutCopiesTheCharacterListFillsTheBookAndTheDamagedFileStays) {
  TAppFolder folder;
  // A damaged character database with no copies beside it.
  folder.Write("Chara.dfm", "TPF0 damaged");
  folder.Write("chara.csv", "a,b,c,Alpha\r\na,b,c,Beta\r\n");
  {
    TTestForm form(folder);
    form->show();
    // The book is filled from chara.csv in row order; the start shows one message and no error.
    EXPECT_EQ(BookTexts(form->DBook, kCharaName), (QStringList{"Alpha", "Beta"}));
    ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
    EXPECT_TRUE(form.Dialogs->Errors.empty());
    ASSERT_TRUE(form->close());
  }
  const QStringList aside = FilesStartingWith(folder, QStringLiteral("Chara.dfm.damaged-"));
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(folder.Read(aside[0]), QByteArray("TPF0 damaged"));
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), (QStringList{"Alpha", "Beta"}));
  // With no readable database or copy to start from, the close writes Chara.dfm but leaves no
  // chara.bak or chara.ba1.
  EXPECT_FALSE(folder.Exists("chara.ba1"));
  EXPECT_FALSE(folder.Exists("chara.bak"));
}

// ------------------------------------------------------------ failed saves

struct CloseFixture : ::testing::Test {
  // Each test starts after one recorded run, with a shown form and a P2 battle added but unsaved,
  // so a successful close writes P1 and P2.
  CloseFixture() {
    RunProgram(folder, 1);
    form = std::make_unique<TTestForm>(folder);
    (*form)->show();
    AddRecord((*form)->PartyContainer, (*form)->BBook, kParty, QStringLiteral("P2"));
  }
  TFakeDialogs& Dialogs() { return *form->Dialogs; }

  TAppFolder folder;
  std::unique_ptr<TTestForm> form;
};

TEST_F(CloseFixture, RetryAfterTheFolderAcceptsWritesAgain) {
  {
    FolderRefusesWrites refuse(folder.Path());
    // Retry fails again while the folder still refuses writes, so the second answer, KeepOpen,
    // ends the close: two failure boxes, and Party.dfm still holds P1 only.
    Dialogs().SaveFailureAnswers = {app::TSaveFailureChoice::Retry,
                                    app::TSaveFailureChoice::KeepOpen};
    EXPECT_FALSE((*form)->close());
  }
  EXPECT_EQ(Dialogs().SaveFailures.size(), 2u);
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 1));
  // With writes allowed again no failure box is expected.
  Dialogs().SaveFailureAnswers = {};
  EXPECT_TRUE((*form)->close());
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 2));
  // The close moved the earlier P1 database into party.ba1.
  EXPECT_EQ(PartyFile(folder, "party.ba1"), Upto("P", 1));
}

TEST_F(CloseFixture, SaveElsewhereWritesBothDatabasesUnderTheirNames) {
  TAppFolder elsewhere;
  FolderRefusesWrites refuse(folder.Path());
  Dialogs().SaveFailureAnswers = {app::TSaveFailureChoice::SaveElsewhere};
  Dialogs().FolderAnswer = elsewhere.Path();
  EXPECT_TRUE((*form)->close());
  // Exactly the two databases are written, under their usual names.
  EXPECT_EQ(elsewhere.Files(), (QStringList{"Chara.dfm", "Party.dfm"}));
  EXPECT_EQ(PartyFile(elsewhere, "Party.dfm"), Upto("P", 2));
  EXPECT_EQ(CharaFile(elsewhere, "Chara.dfm"), Upto("C", 1));
}

// A folder chosen for the databases never has its own databases replaced,
// nor one that another copy of the program uses.
struct ElsewhereCase {
  const char* label;
  // What the chosen folder holds before the save.
  enum { Empty, HoldsDatabases, HeldByAnotherCopy } chosen;
};

struct SaveElsewhere : CloseFixture, ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(SaveElsewhere, NeverReplacesWhatTheChosenFolderHolds) {
  TAppFolder chosen;
  // Holds the other copy's lock for the whole test.
  std::unique_ptr<app::TFolderLock> otherCopy;
  if (GetParam().chosen == ElsewhereCase::HoldsDatabases) {
    chosen.Write("Party.dfm", "the player's other battles");
    chosen.Write("chara.dfm", "the player's other characters");
  }
  TFakeDialogs otherDialogs;
  // The lock is taken with a separate dialogs object, so its boxes do not count among this form's
  // messages.
  if (GetParam().chosen == ElsewhereCase::HeldByAnotherCopy)
    otherCopy = app::LockDataFolder(chosen.Path(), otherDialogs);
  const QStringList before = chosen.Files();
  FolderRefusesWrites refuse(folder.Path());
  Dialogs().SaveFailureAnswers = {app::TSaveFailureChoice::SaveElsewhere};
  Dialogs().FolderAnswer = chosen.Path();
  EXPECT_TRUE((*form)->close());

  QString written = chosen.Path();
  // For a folder with content the databases go into the one new sub-folder, and the folder's own
  // files stay by name and by content.
  if (GetParam().chosen != ElsewhereCase::Empty) {
    // A fresh sub-folder beside what was there, which stays as it was.
    EXPECT_EQ(chosen.Files(), before);
    if (GetParam().chosen == ElsewhereCase::HoldsDatabases) {
      EXPECT_EQ(chosen.Read("Party.dfm"), "the player's other battles");
      EXPECT_EQ(chosen.Read("chara.dfm"), "the player's other characters");
    }
    const QStringList made = QDir(chosen.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    written = chosen.File(made[0]);
  }
  // Either way the written folder holds exactly Chara.dfm and Party.dfm, and Party.dfm holds P1
  // and P2.
  EXPECT_EQ(QDir(written).entryList(QDir::Files, QDir::Name),
            (QStringList{"Chara.dfm", "Party.dfm"}));
  EXPECT_EQ(FileTexts(written + QStringLiteral("/Party.dfm"), QStringLiteral("Book_ID2"), kParty),
            Upto("P", 2));
  // The player is told where the databases are.
  ASSERT_EQ(Dialogs().Messages.size(), 1u);
  EXPECT_TRUE(Dialogs().Messages[0].contains(QDir::toNativeSeparators(written)));
}

const ElsewhereCase kElsewhere[] = {
    {"empty_folder", ElsewhereCase::Empty},
    {"folder_with_databases", ElsewhereCase::HoldsDatabases},
    {"folder_of_another_copy", ElsewhereCase::HeldByAnotherCopy},
};
INSTANTIATE_TEST_SUITE_P(Folders, SaveElsewhere, ::testing::ValuesIn(kElsewhere), LabelName());

TEST_F(CloseFixture, CloseWithoutSavingOnlyAfterTheUserConfirmsTheLoss) {
  const std::map<QString, QByteArray> before = Snapshot(folder);
  FolderRefusesWrites refuse(folder.Path());
  // Choosing to close without saving asks for confirmation; the default answer declines, the
  // failure box returns, and KeepOpen keeps the window.
  Dialogs().SaveFailureAnswers = {app::TSaveFailureChoice::CloseWithoutSaving,
                                  app::TSaveFailureChoice::KeepOpen};
  EXPECT_FALSE((*form)->close());  // not confirmed: asked again, then kept open
  ASSERT_EQ(Dialogs().Confirmations.size(), 1u);
  // The confirmation warns of loss; the form keeps its container, so the battles are still in
  // memory.
  EXPECT_TRUE(Dialogs().Confirmations[0].contains(QStringLiteral("失われます")));
  EXPECT_NE((*form)->PartyContainer, nullptr);

  Dialogs().SaveFailureAnswers = {app::TSaveFailureChoice::CloseWithoutSaving};
  Dialogs().ConfirmAnswer = true;
  EXPECT_TRUE((*form)->close());
  // Once confirmed, the close succeeds and the folder is byte for byte as before.
  EXPECT_EQ(Snapshot(folder), before);
}

// ------------------------------------------------------------------ signals

TEST_F(CloseFixture, SignalWhenTheFolderRefusesWritesSavesToARescueFolder) {
  // Read before the signal, so the rescue folder can be found afterwards.
  const QString rescueBase = folder.RescueBase();
  std::optional<int> exitStatus;
  {
    FolderRefusesWrites refuse(folder.Path());
    // The closer calls CloseForSignal and hands the status it returns to exitStatus in place of
    // ending the process.
    app::TSignalCloser closer([this] { return (*form)->CloseForSignal(); },
                              [&exitStatus](int status) { exitStatus = status; });
    // Sends the end request the closer acts on; the wait below allows five seconds for it.
    RequestEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 5000));
  }
  // A signal close whose writes went to a rescue folder ends with status 1; the signal closes in
  // the later tests, which wrote nothing or wrote in place, end with 0.
  EXPECT_EQ(*exitStatus, 1);
  // Exactly one rescue sub-folder is made under the base, holding both databases.
  const QStringList rescues = QDir(rescueBase).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(rescues.size(), 1);
  const QString rescue = rescueBase + u'/' + rescues[0];
  EXPECT_EQ(FileTexts(rescue + QStringLiteral("/Party.dfm"), QStringLiteral("Book_ID2"), kParty),
            Upto("P", 2));
  EXPECT_EQ(
      FileTexts(rescue + QStringLiteral("/Chara.dfm"), QStringLiteral("Book_ID1"), kCharaName),
      Upto("C", 1));
  // The signal's close shows no message box.
  EXPECT_TRUE(Dialogs().Messages.empty());  // a signal's close opens no box

  // The next start announces the rescue and, once the user agrees, works on it.
  form.reset();
  {
    // The next start asks once, naming the rescue folder; agreeing loads its battles, and the
    // close writes them into the data folder, pushing the earlier P1 database into party.ba1.
    TTestForm next(folder);
    next.Dialogs->ConfirmAnswer = true;
    next->show();
    ASSERT_EQ(next.Dialogs->Confirmations.size(), 1u);
    EXPECT_TRUE(next.Dialogs->Confirmations[0].contains(QDir::toNativeSeparators(rescue)));
    EXPECT_EQ(BookTexts(next->BBook, kParty), Upto("P", 2));
    ASSERT_TRUE(next->close());
  }
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 2));
  EXPECT_EQ(PartyFile(folder, "party.ba1"), Upto("P", 1));
  // Dealt with: not announced again.
  TTestForm later(folder);
  later->show();
  // After a close that used the rescue it is not offered again.
  EXPECT_TRUE(later.Dialogs->Confirmations.empty());
}

TEST_F(CloseFixture, ARescueTheUserDeclinesIsAnnouncedUntilAClose) {
  {
    FolderRefusesWrites refuse(folder.Path());
    // Called directly while the folder refuses writes, CloseForSignal returns 1.
    ASSERT_EQ((*form)->CloseForSignal(), std::optional<int>(1));
  }
  form.reset();
  for (int start = 0; start < 2; ++start) {
    // Declined by the default answer: each start asks once, then says the rescue stays where it is
    // and works on the data folder's P1.
    TTestForm next(folder);
    next->show();
    EXPECT_EQ(next.Dialogs->Confirmations.size(), 1u);
    ASSERT_EQ(next.Dialogs->Messages.size(), 1u);
    EXPECT_TRUE(next.Dialogs->Messages[0].contains(QStringLiteral("そのまま残します")));
    EXPECT_EQ(BookTexts(next->BBook, kParty), Upto("P", 1));
    // The first start ends by destroying the form without a close, so the second start announces
    // the rescue again; only after a real close does the next start stay quiet.
    if (start == 1)
      ASSERT_TRUE(next->close());
    else
      next.Form.reset();  // ended without a close
  }
  TTestForm after(folder);
  after->show();
  EXPECT_TRUE(after.Dialogs->Confirmations.empty());
}

// A box that waits in its own event loop, as a modal one does; the signal
// arrives while it is open.
class TBlockingDialogs : public TFakeDialogs {
 public:
  // Records the text, sends the end request, then waits in a nested event loop until EndProcess
  // quits it, so the signal's close runs while the box is open.
  void ShowMessage(QWidget*, const QString& text) override {
    Messages.push_back(text);
    RequestEnd();
    QEventLoop loop;
    // Lets EndProcess reach the running loop; cleared once the loop returns.
    FOpenBox = &loop;
    loop.exec();
    FOpenBox = nullptr;
  }
  // Stands for the end of the process: records the status and leaves the box.
  void EndProcess(int status) {
    ExitStatus = status;
    // With no box open there is no loop to leave, and only the status is recorded.
    if (FOpenBox) FOpenBox->quit();
  }
  // Empty until EndProcess is called.
  std::optional<int> ExitStatus;

 private:
  QEventLoop* FOpenBox = nullptr;
};

TEST(SignalClose, EndsTheProgramWhileABoxIsOpenAfterWritingEverything) {
  TAppFolder folder;
  RunProgram(folder, 1);
  // A damaged database makes the start show a box, and that box sends the end request from inside
  // its loop.
  folder.Write("Party.dfm", "damaged");  // the start shows a box
  auto dialogs = std::make_shared<TBlockingDialogs>();
  // Built directly rather than through the test form, so the blocking dialogs can be passed in.
  app::TForm1 form(
      app::TFormEnvironment{folder.ExePath(), folder.ExePath(), dialogs, {folder.RescueBase()}});
  app::TSignalCloser closer([&form] { return form.CloseForSignal(); },
                            [&dialogs](int status) { dialogs->EndProcess(status); });
  form.show();  // returns when the recorded end leaves the box's loop
  // Status 0 and one message; the signal's close released CharaContainer, and Party.dfm holds P1
  // afterwards.
  ASSERT_EQ(dialogs->ExitStatus, std::optional<int>(0));
  EXPECT_EQ(dialogs->Messages.size(), 1u);
  EXPECT_EQ(form.CharaContainer, nullptr);
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 1));
}

TEST(SignalClose, WhileTheBoxOfAFailedReadIsOpenWritesNothing) {
  TAppFolder folder;
  RunProgram(folder, 1);
  const std::map<QString, QByteArray> before = Snapshot(folder);
  // The hook makes every read of Party.dfm fail; the previous hook is kept to be put back.
  const rtl::FileFaultHook previous =
      rtl::SetFileFaultHook([](rtl::FileStep step, const QString& path) {
        return step == rtl::FileStep::Read && path.endsWith(QStringLiteral("Party.dfm"));
      });
  auto dialogs = std::make_shared<TBlockingDialogs>();
  {
    app::TForm1 form(app::TFormEnvironment{folder.ExePath(), folder.ExePath(), dialogs, {}});
    app::TSignalCloser closer([&form] { return form.CloseForSignal(); },
                              [&dialogs](int status) { dialogs->EndProcess(status); });
    // show() returns once EndProcess leaves the box of the failed read.
    form.show();
  }
  // Restored after the form is gone, so the failing reads do not reach later tests.
  rtl::SetFileFaultHook(previous);
  EXPECT_EQ(dialogs->ExitStatus, std::optional<int>(0));
  // With the read failed, the signal's close ends with status 0 and writes nothing: every file is
  // byte for byte as before.
  EXPECT_EQ(Snapshot(folder), before);
}

}  // namespace
