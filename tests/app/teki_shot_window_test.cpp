// The opponent screenshot outside the window: the same refusal, size adjustment
// and recognition give what the window's recognise-and-search button gives.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <optional>

#include "AnalysisWindowSupport.h"
#include "analysis/TekiShot.h"

namespace {

using app::TForm1;

struct ShotCase {
  const char* label;
  std::array<quint32, 5> icons;
  double scale;
  int noise;
  int stripWidth;  // not 0: a picture whose strip measures this, instead of icons
};

// gtest prints a case by its label when a test fails.
void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.label; }

// A stripWidth other than 0 draws a plain strip instead of icons; the 700 one is refused as too
// short.
const ShotCase kShots[] = {
    {"scale_100_kept", {7, 23, 41, 12, 55}, 1.0, 0, 0},
    {"scale_102_kept", {3, 30, 1000, 49, 26}, 1.02, 3, 0},
    {"scale_085_redrawn", {59, 1000, 33, 0, 44}, 0.85, 4, 0},
    {"scale_125_redrawn", {14, 8, 52, 1001, 37}, 1.25, 2, 0},
    {"plain_strip_redrawn", {}, 1.0, 0, 240},
    {"too_short_refused", {}, 1.0, 0, 700},
};

class TekiShotWindow : public ::testing::TestWithParam<ShotCase> {
 protected:
  apptest::TAppFolder folder;
  apptest::TTestForm form{folder};
  TForm1& F() { return *form.Form; }
};

TEST_P(TekiShotWindow, SameSlotsPictureAndWidthAsTheButton) {
  const ShotCase& c = GetParam();
  apptest::AddSyntheticBook(F(), 60);
  analysis::TSyntheticScreen screen;
  screen.Scale = c.scale;
  screen.Noise = c.noise;
  const rtl::TBitmap shot = c.stripWidth ? apptest::StripPicture(c.stripWidth, 60)
                                         : analysis::SyntheticFormationShot(c.icons, screen);

  // The same shot is first recognised without the window, giving either a formation or the refusal
  // message the window must match.
  analysis::TTekiShot memory(shot);
  std::optional<analysis::TFormationMatch> formation;
  QString refusal;
  try {
    formation = analysis::RecognizeTekiShot(memory, analysis::CharaCandidates(F().DBook));
  } catch (const analysis::ERecognitionError& error) {
    refusal = error.Message();
  }

  F().PasteTekiImage(shot.Image());
  F().Button26->click();
  // A refused shot must reach the window as that single error, and it must be the short-shot
  // message.
  if (!formation) {
    EXPECT_EQ(form.Dialogs->Errors, std::vector<QString>{refusal});
    EXPECT_EQ(refusal, analysis::ShortShotMessage());
    return;
  }
  ASSERT_TRUE(form.Dialogs->Errors.empty());
  // The no-icon row label is visible exactly when NoIconRow is set.
  EXPECT_EQ(F().LabelNoIconRow->isVisibleTo(F().Content()), formation->NoIconRow);
  QStringList captions, coefficients;
  // Panel1 shows the last icon and Panel5 the first, so captions are collected from index 4 down
  // to 0.
  for (int k = 4; k >= 0; --k) captions << analysis::SlotCaption(formation->Icons[k].Match);
  for (const analysis::TIconMatch& icon : formation->Icons)
    coefficients << analysis::TruncatedCorrelText(icon.Match.BestCorrel);
  EXPECT_EQ(QStringList({F().Panel1->text(), F().Panel2->text(), F().Panel3->text(),
                         F().Panel4->text(), F().Panel5->text()}),
            captions);
  // The coefficient texts are joined with ten spaces.
  EXPECT_EQ(F().Label7->text(), coefficients.join(QStringLiteral("          ")));
  EXPECT_EQ(F().Image1->Picture().Image(), memory.Picture().Image());  // marks included
  // The control's width must equal the one the recognition computed for the picture.
  EXPECT_EQ(F().Image1->width(), memory.ControlWidth());
  EXPECT_EQ(F().Image3->Picture().Image(), memory.PastedCopy().Image());
}

INSTANTIATE_TEST_SUITE_P(Shots, TekiShotWindow, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
