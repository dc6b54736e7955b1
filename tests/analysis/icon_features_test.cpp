/*
 * Tests the 27-value icon features: for each of the nine kIconBlocks there are the red, green and
 * blue sums over its pixels. The block sums are checked against arithmetic series and against the
 * white maximum. The file also tests SumColor's channels, ranges and raised errors, and
 * CutIconSquare's one-to-one copy with black where the cut leaves the shot.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/IconFeatures.h"
#include "rtl/errors.h"
#include "synthetic.h"

namespace {

using analysis::CutIconSquare;
using analysis::GetIconFeatures;
using analysis::kIconBlocks;
using analysis::kIconSize;
using analysis::SumColor;

// Red is the column, green the row, blue 1: block sums follow from arithmetic series.
rtl::TBitmap GradientSquare() {
  // Red and green take values up to kIconSize - 1, so the square must stay within 256 pixels for
  // the gradient to fit a channel.
  rtl::TBitmap square(kIconSize, kIconSize);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) square.SetPixel(x, y, QColor(x, y, 1));
  return square;
}

// Sum of the integers from to to inclusive, e.g. 1 to 25 gives 26 × 25 / 2 = 325.
qint32 SeriesSum(int from, int to) { return (from + to) * (to - from + 1) / 2; }

// Each block covers 25 columns from X and 11 rows from Y. So red is 11 × (sum of its columns),
// green is columns × (sum of its rows), and blue is columns × 11.
TEST(IconFeatures, BlockSumsOfAGradientSquare) {
  const std::vector<qint32> features = GetIconFeatures(GradientSquare());
  ASSERT_EQ(features.size(), 27u);
  for (size_t b = 0; b < kIconBlocks.size(); ++b) {
    const int x = kIconBlocks[b].X;
    const int y = kIconBlocks[b].Y;
    const int lastColumn = std::min(x + 24, kIconSize - 1);  // column 53 adds nothing
    const int columns = lastColumn - x + 1;
    EXPECT_EQ(features[3 * b], 11 * SeriesSum(x, lastColumn)) << "red of block " << b + 1;
    EXPECT_EQ(features[3 * b + 1], columns * SeriesSum(y, y + 10)) << "green of block " << b + 1;
    EXPECT_EQ(features[3 * b + 2], columns * 11) << "blue of block " << b + 1;
  }
  // Block 1 covers columns 1-25 and rows 10-20; block 3 columns 29-52 of rows 0-10.
  EXPECT_EQ(features[0], 3575);
  EXPECT_EQ(features[1], 4125);
  EXPECT_EQ(features[2], 275);
  EXPECT_EQ(features[6], 10692);
  EXPECT_EQ(features[7], 1320);
  EXPECT_EQ(features[8], 264);
}

// A full block is 25 × 11 × 255 = 70125. The block at X 29 has only 24 columns inside, so it gives
// 264 × 255.
TEST(IconFeatures, WhiteSquareReachesTheBlockMaximum) {
  const std::vector<qint32> features =
      GetIconFeatures(rtl::TBitmap(kIconSize, kIconSize, Qt::white));
  for (size_t b = 0; b < kIconBlocks.size(); ++b) {
    const qint32 expected = kIconBlocks[b].X == 29 ? 264 * 255 : 70125;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(features[3 * b + c], expected) << b << "," << c;
  }
}

// Every pixel is (3, 2, 1), so channel 0 sums blue, channel 2 sums red, and the first range covers
// all 12 pixels. Channels 3 and -1 raise ERangeError.
TEST(SumColor, ChannelsAndRanges) {
  rtl::TBitmap bitmap(4, 3, QColor(3, 2, 1));
  EXPECT_EQ(SumColor(bitmap, 0, 0, 3, 2, 0), 12 * 1);
  EXPECT_EQ(SumColor(bitmap, 0, 0, 3, 2, 1), 12 * 2);
  EXPECT_EQ(SumColor(bitmap, 0, 0, 3, 2, 2), 12 * 3);
  EXPECT_EQ(SumColor(bitmap, 1, 1, 0, 0, 2), 3);
  EXPECT_EQ(SumColor(bitmap, 2, 0, 5, 0, 2), 2 * 3);  // columns past the width add 0
  EXPECT_THROW(SumColor(bitmap, 0, 1, 3, 2, 2), rtl::EInvalidGraphicOperation);
  EXPECT_THROW(SumColor(bitmap, 0, -1, 3, 0, 2), rtl::EInvalidGraphicOperation);
  EXPECT_THROW(SumColor(bitmap, -1, 0, 3, 0, 2), rtl::ERangeError);
  EXPECT_THROW(SumColor(bitmap, 0, 0, 3, 0, 3), rtl::ERangeError);
  EXPECT_THROW(SumColor(bitmap, 0, 0, 3, 0, -1), rtl::ERangeError);
}

// The cut is always kIconSize square. Each pixel must equal the shot pixel at the offset position
// when that lies inside, and black otherwise, even for offsets near the int limits.
TEST(CutIconSquare, CopiesOneToOneAndBlackOutside) {
  const synthetic::Strip strip = synthetic::FiveIconStrip({7, 8, 9, 10, 11}, 4, 3, 6, 2);
  const rtl::TBitmap& shot = strip.shot;
  const struct {
    int x0, y0;
  } table[] = {{0, 0},
               {4, 3},
               {-10, -20},
               {shot.Width() - 20, shot.Height() - 30},
               {shot.Width(), 0},
               {2147483600, 2147483600},
               {-2147483647 - 1, 0}};
  for (const auto& row : table) {
    const rtl::TBitmap square = CutIconSquare(shot, row.x0, row.y0);
    ASSERT_EQ(square.Width(), kIconSize);
    ASSERT_EQ(square.Height(), kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
      for (int x = 0; x < kIconSize; ++x) {
        // 64-bit sums, because adding x to offsets near the int limits would overflow in int.
        const qint64 sx = qint64(row.x0) + x;
        const qint64 sy = qint64(row.y0) + y;
        const bool inside = sx >= 0 && sy >= 0 && sx < shot.Width() && sy < shot.Height();
        ASSERT_EQ(square.Pixel(x, y), inside ? shot.Pixel(int(sx), int(sy)) : QColor(Qt::black))
            << row.x0 << "," << row.y0 << " at " << x << "," << y;
      }
    }
  }
  // The icon placed at (4, 3) comes back as its own features.
  EXPECT_EQ(GetIconFeatures(CutIconSquare(shot, 4, 3)), GetIconFeatures(synthetic::IconSquare(7)));
}

}  // namespace
