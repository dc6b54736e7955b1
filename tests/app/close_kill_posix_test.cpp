// A close killed at any moment (the POSIX test forks the process for each close): the
// next start finds the databases of the last successful close or newer, and every
// database file that exists reads.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "DatabaseTestSupport.h"
#include "app/lifecycle/SignalClose.h"
#include "rtl/memorystream.h"

namespace {

using namespace apptest;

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
    // A kill between the two databases' writes leaves them one run apart.
    const int characters = form->DBook->Items()->GetCount();
    const int loaded = form->BBook->Items()->GetCount();
    AddRecord(form->CharaContainer, form->DBook, kCharaName,
              QStringLiteral("C%1").arg(characters + 1));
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

TEST(CloseFaults, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProgram) {
  TAppFolder folder;
  RunProgram(folder, 1);
  const QByteArray before = folder.Read("Party.dfm");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TTestForm form(folder);
    form->show();
    rtl::TMemoryStream screenshot(QByteArray(2'000'000, 's'));
    AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P2"))
        ->SetRichTextByName(QStringLiteral("PartyImage"), screenshot, QString());
    app::TSignalCloser closer([] { return std::optional<int>(0); }, [](int) {});
    const rlimit limit{1'000'000, 1'000'000};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(form->CloseForSignal().value_or(3));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);  // the close failed, and said so
  EXPECT_EQ(folder.Read("Party.dfm"), before);
  for (const QString& name : folder.Files())
    EXPECT_FALSE(name.contains(QStringLiteral(".tmp"))) << name.toStdString();
}

}  // namespace
