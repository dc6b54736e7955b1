// The synthetic screenshot generator: deterministic, icons clearly apart, and
// the geometry that the edge scans and the column profile expect.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/GazouPara.h"
#include "analysis/IconFeatures.h"
#include "analysis/PelkGazou.h"
#include "analysis/Recognition.h"
#include "analysis/SyntheticScreens.h"
#include "util/PelkStatistics.h"

namespace {

double Correl(const std::vector<qint32>& x, const std::vector<qint32>& y) {
  // r starts as NaN, so if GetSoukanR leaves it unset, the NaN fails every EXPECT_GT or EXPECT_LT
  // comparison.
  double r = std::nan("");
  util::GetSoukanR(&x, &y, r);
  return r;
}

TEST(SyntheticScreenshot, SameInputSamePicture) {
  analysis::TSyntheticScreen screen;
  // A non-default scale and noise show that even noisy, scaled shots are repeatable.
  screen.Scale = 1.15;
  screen.Noise = 5;
  const std::array<quint32, 5> row = {1, 2, 3, 4, 5};
  EXPECT_EQ(analysis::SyntheticFormationShot(row, screen).Image(),
            analysis::SyntheticFormationShot(row, screen).Image());
  EXPECT_NE(analysis::SyntheticIcon(1).Image(), analysis::SyntheticIcon(2).Image());
}

TEST(SyntheticScreenshot, IconsOfDifferentCharactersCorrelateWellBelowTheLimit) {
  std::vector<std::vector<qint32>> features;
  for (quint32 c = 0; c < 80; ++c)
    features.push_back(analysis::GetIconFeatures(analysis::SyntheticIcon(c)));
  for (quint32 c = 1000; c < 1020; ++c)
    features.push_back(analysis::GetIconFeatures(analysis::SyntheticIcon(c)));
  // Starts at -1, the lowest possible correlation; 100 icons give 4950 pairs to check.
  double worst = -1;
  for (size_t i = 0; i < features.size(); ++i)
    for (size_t j = i + 1; j < features.size(); ++j)
      worst = std::max(worst, Correl(features[i], features[j]));
  EXPECT_LT(worst, 0.9);
}

struct ScaleCase {
  double scale;
  int noise;
  QColor background;
};

class SyntheticGeometry : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SyntheticGeometry, StripFramesAndGapsWhereTheScansLook) {
  analysis::TSyntheticScreen screen;
  screen.Scale = GetParam().scale;
  screen.Noise = GetParam().noise;
  screen.Background = GetParam().background;
  const double s = screen.Scale;
  rtl::TBitmap shot = analysis::SyntheticFormationShot({10, 11, 12, 13, 14}, screen);
  // The size is 342 x 93 scaled and rounded, e.g. at 0.8: 273.6 becomes 274 and 74.4 becomes 74.
  EXPECT_EQ(shot.Width(), std::lround(342 * s));
  EXPECT_EQ(shot.Height(), std::lround(93 * s));

  // Background pixels stay light, within the noise of their colour.
  for (int y = 0; y < std::floor(14 * s); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const QColor c = shot.Pixel(x, y);
      ASSERT_FALSE(analysis::IsDarkPixel(shot.ScanLine(y) + 3 * x)) << x << "," << y;
      ASSERT_LE(std::abs(c.red() - screen.Background.red()), screen.Noise) << x << "," << y;
    }

  // The size adjustment measures about 317 pixels per unit of scale.
  rtl::TBitmap probe(shot);
  // Marking is off here, but the following edge scans do mark probe.
  const analysis::TStripEdges edges = analysis::ScanStripEdges(probe, shot.Width(), false);
  EXPECT_NEAR(edges.LLeft, 12 * s, 1.0);
  EXPECT_NEAR(edges.Width(), 317 * s, 2.0);

  // The red column profile right of the frame finds the four gaps and the right margin.
  const qint32 Lx = analysis::ScanLeftEdge(probe);
  const qint32 Ly = analysis::ScanTopEdge(probe);
  EXPECT_NEAR(Ly, 14 * s, 1.0);
  analysis::TMatrix r, g, b;
  // The profile covers the columns from (Lx, Ly) to the bottom-right corner of the shot.
  analysis::GetTateScanList({Lx, Ly, shot.Width() - 1, shot.Height() - 1}, r, g, b, probe);
  std::vector<double> deviations;
  analysis::GetItemStdevList(r, deviations);
  analysis::TBorderList borders;
  // With threshold 10.0, five runs are expected: four gaps and the right margin.
  analysis::GetBorderList(borders, deviations, 10.0);
  ASSERT_EQ(borders.size(), 5u);
  for (int k = 0; k < 4; ++k) {
    // Each gap ends about one column before the next slot offset times s, within 1.5.
    EXPECT_NEAR(borders[k].Ending, analysis::kSynthSlotOffsets[k + 1] * s - 1, 1.5) << k;
    // At least three columns wide, as WakuListFromBorders requires.
    EXPECT_GT(borders[k].Ending - borders[k].Starting, 1) << k;
  }
}

// Two backgrounds, noise from 0 to 8, and scales from 0.8 to 1.3.
INSTANTIATE_TEST_SUITE_P(Scales, SyntheticGeometry,
                         ::testing::Values(ScaleCase{1.0, 0, QColor(240, 244, 236)},
                                           ScaleCase{1.0, 8, QColor(228, 240, 252)},
                                           ScaleCase{0.8, 4, QColor(240, 244, 236)},
                                           ScaleCase{1.3, 8, QColor(228, 240, 252)}));

TEST(SyntheticScreenshot, CapturedParametersBelongToTheirIcons) {
  const std::vector<quint32> characters = {3, 1, 4, 1001, 5, 9, 2};  // a last group of two
  const std::vector<QString> texts = analysis::CaptureSyntheticGazouPara(characters);
  ASSERT_EQ(texts.size(), characters.size());
  for (size_t i = 0; i < characters.size(); ++i) {
    std::vector<qint32> values;
    // Each captured text must parse to exactly 27 values that correlate above 0.97 with its own
    // icon's features.
    ASSERT_TRUE(analysis::ParseGazouPara(texts[i], values));
    ASSERT_EQ(values.size(), 27u);
    const std::vector<qint32> own =
        analysis::GetIconFeatures(analysis::SyntheticIcon(characters[i]));
    EXPECT_GT(Correl(values, own), 0.97) << characters[i];
  }
}

}  // namespace
