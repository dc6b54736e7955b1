// The demo data in the window: every demo screenshot loaded from its file and
// recognised by the button names its characters, and a recorded formation
// shows its remarks and the stored screenshot of the own formation.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "AnsweringDialogs.h"
#include "CliTestSupport.h"
#include "DemoData.h"
#include "analysis/SyntheticScreens.h"
#include "app/dialogs/Dialogs.h"
#include "app/window/Controls.h"
#include "app/window/VeldaUnit1.h"

namespace {

// The two demo databases and the character list are copied into a fresh folder, and the window is
// given a program path inside that folder.
TEST(DemoInTheWindow, ScreenshotsAreNamedAndTheRecordedOnesShowRemarksAndScreenshot) {
  QTemporaryDir folder;
  for (const char* name : {"Chara.dfm", "Party.dfm", "chara.csv"})
    clitest::WriteFile(folder.filePath(name),
                       clitest::ReadFile(clitest::DemoDir() + u'/' + QString::fromUtf8(name)));
  // The answering dialogs keep every message shown and every question asked, and both lists must
  // stay empty after each click.
  auto dialogs = std::make_shared<clitest::TAnsweringDialogs>();
  const QString exe = folder.filePath("VeldaProject1");
  app::TForm1 form(app::TFormEnvironment{exe, exe, dialogs, {}});
  form.show();

  // Counts the shots that match a recorded battle, so the final check proves the remarks and
  // screenshot comparison ran at least once.
  int hits = 0;
  for (const cli::TDemoShot& shot : cli::DemoShots()) {
    SCOPED_TRACE(shot.FileName.toStdString());
    form.LoadTekiImageFile(clitest::DemoShotPath(shot.FileName));
    form.Button26->click();
    // The streamed text is built only when the assertion fails, so front() is called only on a
    // non-empty list.
    ASSERT_TRUE(dialogs->Shown.empty()) << dialogs->Shown.front().toStdString();
    ASSERT_TRUE(dialogs->Questions.empty());
    const std::array<QString, 5> names = cli::DemoSlotNames(shot.Icons);
    EXPECT_EQ(QStringList({form.Panel1->text(), form.Panel2->text(), form.Panel3->text(),
                           form.Panel4->text(), form.Panel5->text()}),
              QStringList(names.begin(), names.end()));
    EXPECT_EQ(form.Label4->text(), cli::DemoFormation(shot.Icons));
    // Every recorded battle whose opponent equals the shot's icons is checked and counted, not
    // only the first.
    for (const cli::TDemoBattle& battle : cli::DemoBattles()) {
      if (battle.Opponent != shot.Icons) continue;
      ++hits;
      EXPECT_EQ(form.Memo2->toPlainText(), battle.Remarks);
      // The stored screenshot must equal a synthetic formation shot built from the battle's own
      // formation.
      EXPECT_EQ(form.Image4->Picture().Image(),
                analysis::SyntheticFormationShot(battle.Own).Image());
    }
  }
  EXPECT_GT(hits, 0);
}

}  // namespace
