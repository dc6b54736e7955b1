// The progress box of long work on the window's thread, on a clock of the test's own.
#include "app/lifecycle/Progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <optional>

namespace {

using app::TProgress;

// Time in these tests moves only when a test assigns now; the clock handed to the progress box
// reads that field.
class ProgressTest : public ::testing::Test {
 protected:
  qint64 now = 0;
  TProgress::TClock Clock() {
    return [this] { return now; };
  }
  // The text the box shows, or nothing when no box is up.
  static std::optional<QString> BoxText() {
    // The box is looked for as the application's active modal widget, and its text is that of its
    // first label.
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return std::nullopt;
    return box->findChild<QLabel*>()->text();
  }
};

TEST_F(ProgressTest, ShowsAfterAWhileAndRedrawsAtMostEveryFiftyMilliseconds) {
  struct Step {
    qint64 at;
    qint64 done;
    std::optional<QString> shown;
  };
  // The box stays hidden until 200 ms; at 249 only 49 ms have passed since the redraw at 200, so
  // it still shows 20, and at 250 it shows 40. Counts get thousands separators.
  const Step steps[] = {
      {0, 1, std::nullopt},
      {199, 10, std::nullopt},
      {200, 20, QStringLiteral("chara.csv\n20 / 1,500 行")},
      {249, 30, QStringLiteral("chara.csv\n20 / 1,500 行")},  // too soon to redraw
      {250, 40, QStringLiteral("chara.csv\n40 / 1,500 行")},
      {900, 1500, QStringLiteral("chara.csv\n1,500 / 1,500 行")},
  };
  {
    TProgress progress(nullptr, QStringLiteral("chara.csv"), TProgress::TUnit::Lines, 1500,
                       Clock());
    for (const Step& step : steps) {
      now = step.at;
      progress.Step(step.done);
      EXPECT_EQ(progress.Shown(), step.shown.has_value()) << step.at;
      EXPECT_EQ(BoxText(), step.shown) << step.at;
    }
    // At 1500 of 1500 the bar reads 1000, so the bar's scale does not follow the total.
    EXPECT_EQ(QApplication::activeModalWidget()->findChild<QProgressBar*>()->value(), 1000);
  }
  // Checked after the block, once the destructor has run.
  EXPECT_EQ(BoxText(), std::nullopt);  // the box goes with the work
}

TEST_F(ProgressTest, TextsOfEachUnitWithAndWithoutATotal) {
  TProgress progress(nullptr, QStringLiteral("party.dfm"), TProgress::TUnit::Bytes, 4096, Clock());
  progress.Step(1024);
  EXPECT_EQ(progress.Text(), QStringLiteral("party.dfm\n1,024 / 4,096 バイト"));
  // A reporter of another unit changes the unit in the text; a total of 0 drops the "/ total" part
  // and a total of 2000 brings it back.
  progress.Reporter(TProgress::TUnit::Records)(3, 0);
  EXPECT_EQ(progress.Text(), QStringLiteral("party.dfm\n3 件"));
  progress.Reporter(TProgress::TUnit::Records)(5, 2000);
  EXPECT_EQ(progress.Text(), QStringLiteral("party.dfm\n5 / 2,000 件"));
  EXPECT_FALSE(progress.Shown());  // no time has passed
}

TEST_F(ProgressTest, AWindowAskedToCloseDuringTheWorkClosesAfterIt) {
  QWidget window;
  window.show();
  {
    TProgress progress(&window, QStringLiteral("party.dfm"), TProgress::TUnit::Records, 10,
                       Clock());
    now = 300;
    progress.Step(1);
    ASSERT_TRUE(progress.Shown());
    // Asked to close while the box is up, the window refuses and stays visible.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
  }
  EXPECT_TRUE(window.isVisible());
  // The close the window was asked for runs only when posted events are delivered after the work
  // has ended.
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
