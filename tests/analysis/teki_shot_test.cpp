// The opponent screenshot from paste to names without a window: a picture
// whose scans find no icon row goes on with the fallback edges and says so; a
// short picture is refused only where the scans would reach a missing row.
#include <gtest/gtest.h>

#include <optional>

#include "analysis/SyntheticScreens.h"
#include "analysis/TekiShot.h"

namespace {

const QColor kLight(250, 250, 250);
const QColor kDark(60, 60, 60);

// A light picture whose size adjustment measures d: dark pixels at x = 10 and
// x = 10 + d in rows 30 to 40 (those that exist), and, when topRow >= 0, a dark
// line over the top-edge columns in that row.
rtl::TBitmap MeasuredPicture(int width, int height, int d, int topRow = -1) {
  rtl::TBitmap picture(width, height, kLight);
  for (int y = 30; y <= 40 && y < height; ++y) {
    picture.SetPixel(10, y, kDark);
    picture.SetPixel(10 + d, y, kDark);
  }
  if (topRow >= 0)
    for (int x = 20; x < width - 20; ++x) picture.SetPixel(x, topRow, kDark);
  return picture;
}

// A formation strip lower in a larger light picture, as a whole phone
// screenshot has it.
rtl::TBitmap StripBelowTheTop() {
  const rtl::TBitmap strip = analysis::SyntheticFormationShot({1, 2, 3, 4, 5});
  rtl::TBitmap picture(strip.Width() + 60, strip.Height() + 300, kLight);
  picture.CopyRect(30, 200, strip, strip.Image().rect());
  return picture;
}

struct FallbackCase {
  const char* label;
  rtl::TBitmap picture;
  bool noIconRow;
  qint32 Lx, Ly;  // the edges the recognition used; -1: found in the picture
};

void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.label; }

class Fallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, RecognisesWithTheFallbackEdgesAndSaysSo) {
  const FallbackCase& c = GetParam();
  analysis::TTekiShot shot(c.picture);
  const std::vector<analysis::TParaCandidate> nobody;
  const analysis::TFormationMatch formation = analysis::RecognizeTekiShot(shot, nobody);
  EXPECT_EQ(formation.NoIconRow, c.noIconRow);
  if (c.Lx >= 0) {
    EXPECT_EQ(formation.Row.Lx, c.Lx);
  }
  if (c.Ly >= 0) {
    EXPECT_EQ(formation.Row.Ly, c.Ly);
  }
  // The gaps below the fallback top edge may still be found.
  if (!c.noIconRow) {
    EXPECT_NE(formation.Row.WakuList, analysis::kFallbackWaku);
  }
  for (const analysis::TIconMatch& icon : formation.Icons)
    EXPECT_EQ(analysis::SlotCaption(icon.Match), QStringLiteral("未登録"));
}

INSTANTIATE_TEST_SUITE_P(
    TekiShot, Fallback,
    ::testing::Values(FallbackCase{"strip", analysis::SyntheticFormationShot({1, 2, 3, 4, 5}),
                                   false, -1, -1},
                      FallbackCase{"light", rtl::TBitmap(420, 120, kLight), true, 51, 51},
                      FallbackCase{"strip_below_the_top", StripBelowTheTop(), true, 51, 51},
                      // The width is measured, but nothing stands over the top-edge columns.
                      FallbackCase{"no_top_edge", MeasuredPicture(360, 90, 317), true, 10, 51}),
    [](const auto& info) { return std::string(info.param.label); });

struct ShortCase {
  const char* label;
  rtl::TBitmap picture;
  std::optional<QString> refusal;  // none: recognised
};

void PrintTo(const ShortCase& c, std::ostream* out) { *out << c.label; }

class ShortPicture : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortPicture, RefusedOnlyWhereTheScansReachAMissingRow) {
  const ShortCase& c = GetParam();
  analysis::TTekiShot shot(c.picture);
  const QImage before = shot.Picture().Image();
  const std::vector<analysis::TParaCandidate> nobody;
  try {
    const analysis::TFormationMatch formation = analysis::RecognizeTekiShot(shot, nobody);
    EXPECT_FALSE(c.refusal) << "recognised";
    EXPECT_FALSE(formation.NoIconRow);
  } catch (const analysis::ERecognitionError& error) {
    ASSERT_TRUE(c.refusal) << error.Message().toStdString();
    EXPECT_EQ(error.Message(), *c.refusal);
    EXPECT_EQ(shot.Picture().Image(), before);  // refused before any mark
  }
}

const QString kShort = analysis::ShortShotMessage();

INSTANTIATE_TEST_SUITE_P(
    TekiShot, ShortPicture,
    ::testing::Values(
        // The top edge is found in row 0, long before the missing row 45.
        ShortCase{"top_edge_at_row_0_45_rows", MeasuredPicture(380, 45, 317, 0), std::nullopt},
        ShortCase{"top_edge_at_row_3_41_rows", MeasuredPicture(380, 41, 317, 3), std::nullopt},
        // Enlarged from 45 to 71 rows.
        ShortCase{"enlarged", MeasuredPicture(240, 45, 200, 0), std::nullopt},
        ShortCase{"no_top_edge_45_rows", MeasuredPicture(380, 45, 317), kShort},
        ShortCase{"top_edge_in_the_last_row", MeasuredPicture(380, 45, 317, 44), std::nullopt},
        ShortCase{"too_few_rows_to_measure", MeasuredPicture(380, 40, 317, 0), kShort},
        ShortCase{"nothing", rtl::TBitmap(), kShort},
        // Shrunk from 60 to 28 rows: the left edge scan would miss rows 28 to 40.
        ShortCase{"shrunk", MeasuredPicture(700, 60, 660, 0), kShort}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TekiShot, ShortShotMessageStartsWithTheRowError) {
  EXPECT_TRUE(analysis::ShortShotMessage().startsWith(rtl::ScanLineErrorMessage() + "\n"));
}

}  // namespace
