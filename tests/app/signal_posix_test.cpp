// SIGTERM, SIGINT and SIGHUP end the program through the window's close steps.
#include <gtest/gtest.h>

#include <QTest>
#include <csignal>

#include "AppTestSupport.h"
#include "app/lifecycle/SignalClose.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

class SignalClose : public ::testing::TestWithParam<int> {};

TEST_P(SignalClose, ClosesTheWindowAndWritesEverything) {
  TAppFolder folder;
  TTestForm form(folder);
  form->show();
  std::optional<int> exitStatus;
  {
    // The first callback runs the window's close steps, and the second receives the exit status.
    // The handlers hold only while closer lives, as the last test checks.
    app::TSignalCloser closer([&form] { return form->CloseForSignal(); },
                              [&exitStatus](int status) { exitStatus = status; });
    ASSERT_EQ(std::raise(GetParam()), 0);
    // The handler only notes the signal; the close runs on the window's thread.
    EXPECT_FALSE(exitStatus.has_value());
    // qWaitFor keeps processing events for up to 5000 ms, which lets the noted signal reach the
    // window's thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 5000));
  }
  EXPECT_EQ(exitStatus, std::optional<int>(0));
  // The close steps leave all of these files in the folder, backups included.
  for (const char* name : {"Chara.dfm", "chara.bak", "Party.dfm", "Party.bak", "VeldaProject1.ini"})
    EXPECT_TRUE(folder.Exists(name)) << name;
  EXPECT_EQ(form->CharaContainer, nullptr);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalClose, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(SignalCloseHandlers, PreviousHandlersComeBack) {
  TAppFolder folder;
  TTestForm form(folder);
  struct sigaction before = {};
  // With a null new action, sigaction only reads the current handler.
  sigaction(SIGTERM, nullptr, &before);
  {
    // A closer made and destroyed at once must leave SIGTERM's handler as it found it.
    app::TSignalCloser closer([] { return std::optional<int>(0); });
  }
  struct sigaction after = {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
