// The console's control events end the program through the window's close steps. Wine
// cannot send a console event (scripts/windows/wine-limits), so the handler is called as
// Windows calls it: on a thread of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <QTest>
#include <future>

#include "AppTestSupport.h"
#include "app/lifecycle/SignalClose.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

class ConsoleEventClose : public ::testing::TestWithParam<DWORD> {};

TEST_P(ConsoleEventClose, ClosesTheWindowAndWritesEverything) {
  TAppFolder folder;
  TTestForm form(folder);
  form->show();
  std::optional<int> exitStatus;
  {
    app::TSignalCloser closer([&form] { return form->CloseForSignal(); },
                              [&exitStatus](int status) { exitStatus = status; });
    const DWORD event = GetParam();
    std::future<int> handled = std::async(
        std::launch::async, [event] { return app::TSignalCloser::HandleConsoleEvent(event); });
    // The handler only posts the close; it runs on the window's thread.
    EXPECT_FALSE(exitStatus.has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 5000));
    // The handler of the ending events returns only after the close, when Windows ends the
    // process.
    ASSERT_EQ(handled.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(handled.get());
  }
  EXPECT_EQ(exitStatus, std::optional<int>(0));
  for (const char* name : {"Chara.dfm", "chara.bak", "Party.dfm", "Party.bak", "VeldaProject1.ini"})
    EXPECT_TRUE(folder.Exists(name)) << name;
  EXPECT_EQ(form->CharaContainer, nullptr);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Events, ConsoleEventClose,
                         ::testing::Values(CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
                                           CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT));

TEST(ConsoleEventCloseHandler, TakesNoEventWhenNothingWatches) {
  {
    app::TSignalCloser closer([] { return std::optional<int>(0); }, [](int) {});
  }
  EXPECT_FALSE(app::TSignalCloser::HandleConsoleEvent(CTRL_C_EVENT));
}

}  // namespace
