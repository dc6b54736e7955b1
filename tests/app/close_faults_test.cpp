// A close that fails at any step: the next start finds the databases of the last
// successful close or newer, and every database file that exists reads.
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "rtl/files.h"

namespace {

using namespace apptest;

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
      if (!fired) {
        EXPECT_TRUE(closed);
      }
    }
    ExpectEveryFileReads(folder);
    ExpectNextStartHolds(folder, closed ? 5 : 4, 5);
  }
}

}  // namespace
