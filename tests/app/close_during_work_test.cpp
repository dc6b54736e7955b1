// A close never runs in the middle of other work, and every backup generation
// survives builds, failed reads and failed copies.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DatabaseTestSupport.h"
#include "app/lifecycle/SignalClose.h"
#include "rtl/files.h"

namespace {

using namespace apptest;

// Makes the steps that the predicate picks fail as a disk would, while it lives.
class DiskFaults {
 public:
  // While it lives, the hook hands the predicate only a file name. The destructor puts back the
  // hook that was there before.
  explicit DiskFaults(std::function<bool(rtl::FileStep, const QString& name)> fails)
      : FPrevious(rtl::SetFileFaultHook([fails](rtl::FileStep step, const QString& path) {
          return fails(step, QFileInfo(path).fileName());
        })) {}
  ~DiskFaults() { rtl::SetFileFaultHook(FPrevious); }

 private:
  rtl::FileFaultHook FPrevious;
};

// Any name containing ".tmp" counts as a temporary left by an unfinished write.
bool LeftTemporaries(const TAppFolder& folder) {
  for (const QString& name : folder.Files())
    if (name.contains(QStringLiteral(".tmp"))) return true;
  return false;
}

TEST(CloseDuringWork, ASignalDuringABattleImportAbandonsItAndWritesTheBookAsItWas) {
  TAppFolder folder;
  RunProgram(folder, 1);
  QByteArray csv;
  // 300000 lines make the import long enough for the queued request to land inside it.
  for (int i = 0; i < 300000; ++i)
    csv += QByteArray("x,A,B,C,D,E") + QByteArray::number(i) + ",memo\n";
  folder.Write("battle.csv", csv);
  TTestForm form(folder, QStringLiteral("kanri_mode"));
  form->show();
  std::optional<int> exitStatus;
  app::TSignalCloser closer([&form] { return form->CloseForSignal(); },
                            [&exitStatus](int status) { exitStatus = status; });
  // Arrives at the first events the import lets through (its progress box).
  QTimer::singleShot(0, [] { RequestEnd(); });
  form.Dialogs->ConfirmAnswer = true;  // replace the recorded battle
  form->Button27->click();
  ASSERT_EQ(form.Dialogs->Confirmations.size(), 1u);
  EXPECT_FALSE(exitStatus.has_value());  // not in the middle of the import
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  // The close runs only after the import is abandoned, and ends with status 0.
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 10000));
  EXPECT_EQ(*exitStatus, 0);
  // Both the database and its .bak hold the book as it was before the import.
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 1));
  EXPECT_EQ(PartyFile(folder, "Party.bak"), Upto("P", 1));
  EXPECT_FALSE(LeftTemporaries(folder));
}

TEST(CloseDuringWork, ASignalDuringAWindowCloseWaitsAndRotatesOnce) {
  TAppFolder folder;
  for (int run = 1; run <= 4; ++run) RunProgram(folder, run);
  TTestForm form(folder);
  form->show();
  AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P5"));
  std::optional<int> exitStatus;
  app::TSignalCloser closer([&form] { return form->CloseForSignal(); },
                            [&exitStatus](int status) { exitStatus = status; });
  // Counts writes of Party.dfm, so the signal is raised only on the first one.
  int requests = 0;
  {
    // In the middle of the close: a signal, and its events handled right there.
    DiskFaults hook([&](rtl::FileStep step, const QString& name) {
      // On the first Party.dfm write, an end is requested and events are handled for 300 ms inside
      // the close.
      if (step == rtl::FileStep::Write && name == QStringLiteral("Party.dfm") && requests++ == 0) {
        RequestEnd();
        QTest::qWait(300);
      }
      // No step fails; the hook only injects the signal.
      return false;
    });
    EXPECT_TRUE(form->close());
  }
  // A single Party.dfm write shows the close did not run a second time.
  EXPECT_EQ(requests, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 5000));
  EXPECT_EQ(*exitStatus, 0);
  // One rotation: ba1 to ba3 hold runs 4, 3 and 2.
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 5));
  EXPECT_EQ(PartyFile(folder, "party.ba1"), Upto("P", 4));
  EXPECT_EQ(PartyFile(folder, "party.ba2"), Upto("P", 3));
  EXPECT_EQ(PartyFile(folder, "party.ba3"), Upto("P", 2));
  EXPECT_FALSE(LeftTemporaries(folder));
}

TEST(CloseDuringWork, TwoCharacterBuildsKeepTheLastCloseInTheFirstBackup) {
  TAppFolder folder;
  RunProgram(folder, 1);
  RunProgram(folder, 2);
  TTestForm form(folder, QStringLiteral("kanri_mode"));
  form->show();
  // The first build loads a one-line list and the second replaces it. The backups keep the last
  // two closes, not the build in between.
  folder.Write("chara.csv", "g,h,i,C1\n");  // the wrong list
  form->Button1->click();
  folder.Write("chara.csv", "g,h,i,C1\ng,h,i,C2\ng,h,i,C3\n");
  form->Button1->click();
  EXPECT_EQ(BookTexts(form->DBook, kCharaName), Upto("C", 3));
  ASSERT_TRUE(form->close());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), Upto("C", 3));
  EXPECT_EQ(CharaFile(folder, "chara.ba1"), Upto("C", 2));
  EXPECT_EQ(CharaFile(folder, "chara.ba2"), Upto("C", 1));
}

TEST(CloseDuringWork, ARetriedCloseNeverRotatesTwice) {
  TAppFolder folder;
  for (int run = 1; run <= 3; ++run) RunProgram(folder, run);
  TTestForm form(folder);
  form->show();
  AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P4"));
  // The first save failure is answered with Retry.
  form.Dialogs->SaveFailureAnswers = {app::TSaveFailureChoice::Retry};
  {
    int writes = 0;
    // Fails only the first write of Party.dfm, so the retry succeeds.
    DiskFaults failFirstWrite([&](rtl::FileStep step, const QString& name) {
      return step == rtl::FileStep::Write && name == QStringLiteral("Party.dfm") && writes++ == 0;
    });
    EXPECT_TRUE(form->close());
  }
  EXPECT_EQ(form.Dialogs->SaveFailures.size(), 1u);
  // Despite the retry, the backups moved one place only.
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 4));
  EXPECT_EQ(PartyFile(folder, "party.ba1"), Upto("P", 3));
  EXPECT_EQ(PartyFile(folder, "party.ba2"), Upto("P", 2));
  EXPECT_EQ(PartyFile(folder, "party.ba3"), Upto("P", 1));
}

TEST(CloseDuringWork, BackupsThatCannotBeMadeAreNamedAndTheDatabasesWritten) {
  TAppFolder folder;
  for (int run = 1; run <= 2; ++run) RunProgram(folder, run);
  TTestForm form(folder);
  form->show();
  AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P3"));
  {
    // A full disk: no room for a copy, and no second name either.
    DiskFaults full([](rtl::FileStep step, const QString& name) {
      // Both a copy and a link to party.ba2 fail.
      return name == QStringLiteral("party.ba2") &&
             (step == rtl::FileStep::Copy || step == rtl::FileStep::Link);
    });
    EXPECT_TRUE(form->close());
  }
  // A backup that cannot be made is not a save failure; it gets one message naming party.ba2.
  EXPECT_TRUE(form.Dialogs->SaveFailures.empty());
  ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
  EXPECT_TRUE(form.Dialogs->Messages[0].contains(QStringLiteral("party.ba2")));
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 3));
  // The step that failed stops the rotation: what it did not keep is not overwritten.
  EXPECT_EQ(PartyFile(folder, "party.ba1"), Upto("P", 1));
  EXPECT_FALSE(folder.Exists("party.ba2"));
}

TEST(CloseDuringWork, AReadTheDiskFailsTwiceMovesNothingAndWritesNothing) {
  TAppFolder folder;
  for (int run = 1; run <= 2; ++run) RunProgram(folder, run);
  std::map<QString, QByteArray> before;
  // Byte snapshot of every file, compared after the window has gone.
  for (const QString& name : folder.Files()) before[name] = folder.Read(name);
  {
    DiskFaults eio([](rtl::FileStep step, const QString& name) {
      return step == rtl::FileStep::Read && name == QStringLiteral("Party.dfm");
    });
    TTestForm form(folder);
    form->show();
    ASSERT_GE(form.Dialogs->Messages.size(), 1u);
    EXPECT_TRUE(form.Dialogs->Messages[0].contains(QStringLiteral("Party.dfm")));
    EXPECT_TRUE(form.Dialogs->Messages[0].contains(QStringLiteral("読み取りエラー")));
    // After failing twice, the window closes itself within 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
  }
  std::map<QString, QByteArray> after;
  for (const QString& name : folder.Files()) after[name] = folder.Read(name);
  EXPECT_EQ(after, before);
}

TEST(CloseDuringWork, AReadTheDiskFailsOnceIsTriedAgain) {
  TAppFolder folder;
  RunProgram(folder, 1);
  int reads = 0;
  DiskFaults once([&](rtl::FileStep step, const QString& name) {
    return step == rtl::FileStep::Read && name == QStringLiteral("Party.dfm") && reads++ == 0;
  });
  TTestForm form(folder);
  form->show();
  EXPECT_EQ(form.Dialogs->Messages, std::vector<QString>());
  EXPECT_EQ(BookTexts(form->BBook, kParty), Upto("P", 1));
  // Two reads: the failed first read was tried once more.
  EXPECT_EQ(reads, 2);
}

}  // namespace
