// A close that fails or is killed at any moment: the next start finds the
// databases of the last successful close or newer, and every database file
// that exists reads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <chrono>
#include <random>
#include <thread>

#include "DatabaseTestSupport.h"
#include "rtl/files.h"
#include "rtl/memorystream.h"

namespace {

using namespace apptest;

const char* const kDatabaseFiles[] = {"Chara.dfm", "chara.bak", "chara.ba1", "chara.ba2",
                                      "Party.dfm", "Party.bak", "party.ba1", "party.ba2",
                                      "party.ba3"};

// Every database file and backup that exists reads.
void ExpectEveryFileReads(const TAppFolder& folder) {
  for (const char* name : kDatabaseFiles) {
    if (!folder.Exists(name)) continue;
    rtl::TDataModule container(nullptr);
    EXPECT_NO_THROW(persistence::ReadComponentResFile(folder.File(name), &container)) << name;
  }
}

// The next start loads, without a word, the databases of run `at least` or `at most`.
void ExpectNextStartHolds(const TAppFolder& folder, int atLeast, int atMost) {
  TTestForm form(folder);
  form->show();
  EXPECT_TRUE(form.Dialogs->Messages.empty());
  const QStringList battles = BookTexts(form->BBook, kParty);
  const QStringList characters = BookTexts(form->DBook, kCharaName);
  EXPECT_TRUE(battles.size() >= atLeast && battles.size() <= atMost) << battles.size();
  EXPECT_EQ(battles, Upto("P", battles.size()));
  EXPECT_TRUE(characters.size() >= atLeast && characters.size() <= atMost) << characters.size();
  EXPECT_EQ(characters, Upto("C", characters.size()));
  // What a write cut short left behind is gone after the start.
  for (const QString& name : folder.Files())
    EXPECT_FALSE(name.contains(QStringLiteral(".tmp"))) << name.toStdString();
}

TEST(CloseFaults, EveryFailingStepOfACloseLeavesTheLastCloseOrNewer) {
  // Walks the failing step over the whole close until the close needs fewer steps.
  bool fired = true;
  for (int failing = 1; fired; ++failing) {
    SCOPED_TRACE(failing);
    TAppFolder folder;
    for (int run = 1; run <= 4; ++run) RunProgram(folder, run);  // every backup exists
    bool closed = false;
    {
      TTestForm form(folder);
      form->show();
      AddRecord(form->CharaContainer, form->DBook, kCharaName, QStringLiteral("C5"));
      AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P5"));
      int step = 0;
      const rtl::FileFaultHook previous =
          rtl::SetFileFaultHook([&](rtl::FileStep, const QString&) { return ++step == failing; });
      // A failed write keeps the window open; it then ends unsaved. A failed
      // backup copy is ignored.
      closed = form->close();
      rtl::SetFileFaultHook(previous);
      fired = step >= failing;
      if (!fired) EXPECT_TRUE(closed);
    }
    ExpectEveryFileReads(folder);
    ExpectNextStartHolds(folder, closed ? 5 : 4, 5);
  }
}

TEST(CloseFaults, KilledAtRandomMomentsTheNextStartFindsTheLastCloseOrNewer) {
  TAppFolder folder;
  {
    // A large screenshot, so that a close takes long enough to be hit in the middle.
    TTestForm form(folder);
    form->show();
    AddRecord(form->CharaContainer, form->DBook, kCharaName, QStringLiteral("C1"));
    rtl::TMemoryStream screenshot(QByteArray(3'000'000, 's'));
    AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P1"))
        ->SetRichTextByName(QStringLiteral("PartyImage"), screenshot, QString());
    ASSERT_TRUE(form->close());
  }
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> delayUs(0, 40'000);
  int lastClosed = 1;
  int killed = 0;
  for (int run = 2; run <= 30; ++run) {
    SCOPED_TRACE(run);
    ExpectNextStartHolds(folder, lastClosed, run - 1);
    TTestForm form(folder);
    form->show();
    const int loaded = form->BBook->Items()->GetCount();
    AddRecord(form->CharaContainer, form->DBook, kCharaName, QStringLiteral("C%1").arg(loaded + 1));
    AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P%1").arg(loaded + 1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only the close runs in the child; it ends without any other clean-up.
      int status = 0;
      try {
        form->FormClose(form.Form.get());
      } catch (...) {
        status = 2;
      }
      _exit(status);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      lastClosed = loaded + 1;
    } else {
      ++killed;
    }
    ExpectEveryFileReads(folder);
  }
  // The delays must have hit some closes in the middle, or the test proves little.
  EXPECT_GT(killed, 0);
}

}  // namespace
