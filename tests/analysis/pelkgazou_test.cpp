/*
 * Tests reading a bitmap rectangle column by column into one TMatrix per channel, each column
 * listed top row first, and the per-column standard deviations of such a matrix. GetTateStdevList,
 * which computes those deviations in one pass without the matrix, must give the same bits and
 * raise the same errors. GetBorderList collects runs of columns whose values fall below a
 * threshold. The last test chains scan, deviation and borders to find the gaps between the icons
 * of a synthetic strip.
 */
#include "analysis/PelkGazou.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "rtl/errors.h"
#include "synthetic.h"

namespace {

using analysis::GetBorderList;
using analysis::GetItemStdevList;
using analysis::GetTateScanList;
using analysis::GetTateStdevList;
using analysis::TBorder;
using analysis::TMatrix;
using analysis::TRect;

// Used in the border tests to mark columns whose deviation is undefined.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each pixel's channels encode its position, so any mix-up shows.
rtl::TBitmap PositionBitmap(int width, int height) {
  // Red is x and green is y, so widths and heights up to 256 keep the first two channels exact.
  rtl::TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, QColor(x, y, (x * 7 + y) % 256));
  return bitmap;
}

// TRect is Left, Top, Right, Bottom, all inclusive: {10, 5, 12, 6} gives 3 columns of 2 rows. Scan
// lines store 3 bytes per pixel in blue, green, red order.
TEST(GetTateScanList, ColumnsTopRowFirst) {
  const rtl::TBitmap bitmap = PositionBitmap(20, 10);
  TMatrix r, g, b;
  GetTateScanList(TRect{10, 5, 12, 6}, r, g, b, bitmap);
  ASSERT_EQ(r.size(), 3u);
  ASSERT_EQ(g.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(r[k].size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const quint8* pixel = bitmap.ScanLine(5 + i) + 3 * (10 + k);
      EXPECT_EQ(r[k][i], pixel[2]);
      EXPECT_EQ(g[k][i], pixel[1]);
      EXPECT_EQ(b[k][i], pixel[0]);
    }
  }
  EXPECT_EQ(r[0][0], 10);  // red of pixel 10, row 5 first
  EXPECT_EQ(g[0][1], 6);
}

// Right left of Left adds no column. Bottom above Top still makes one empty list per column, 2 to
// 4.
TEST(GetTateScanList, EmptyRectangles) {
  const rtl::TBitmap bitmap = PositionBitmap(8, 8);
  TMatrix r, g, b;
  GetTateScanList(TRect{5, 0, 4, 7}, r, g, b, bitmap);
  EXPECT_TRUE(r.empty() && g.empty() && b.empty());
  // Bottom above Top: the lists are made but stay empty, and no row is read.
  GetTateScanList(TRect{2, 9, 4, 8}, r, g, b, bitmap);
  ASSERT_EQ(r.size(), 3u);
  for (const auto& column : r) EXPECT_TRUE(column.empty());
}

// Rows outside the bitmap raise EInvalidGraphicOperation, and columns outside raise ERangeError.
TEST(GetTateScanList, OutsideTheBitmapRaises) {
  const rtl::TBitmap bitmap = PositionBitmap(8, 6);
  const struct {
    TRect rect;
    bool rowError;
  } table[] = {{TRect{0, -1, 3, 2}, true},
               {TRect{0, 4, 3, 6}, true},
               {TRect{-1, 0, 3, 2}, false},
               {TRect{5, 0, 8, 2}, false},
               {TRect{0, 6, 3, 7}, true}};
  for (const auto& row : table) {
    TMatrix r, g, b;
    if (row.rowError)
      EXPECT_THROW(GetTateScanList(row.rect, r, g, b, bitmap), rtl::EInvalidGraphicOperation);
    else
      EXPECT_THROW(GetTateScanList(row.rect, r, g, b, bitmap), rtl::ERangeError);
  }
}

// New columns are appended after those already present: r grows from 2 to 4, g from 1 to 3 and b
// from 0 to 2, and the old entries are left as they were.
TEST(GetTateScanList, ListsAlreadyPresentAreLeftAlone) {
  const rtl::TBitmap bitmap = PositionBitmap(8, 6);
  TMatrix r(2, analysis::TColumnList{99}), g(1), b;
  GetTateScanList(TRect{3, 1, 4, 3}, r, g, b, bitmap);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], analysis::TColumnList{99});
  EXPECT_EQ(r[1], analysis::TColumnList{99});
  EXPECT_EQ(r[2], (analysis::TColumnList{3, 3, 3}));
  EXPECT_EQ(r[3], (analysis::TColumnList{4, 4, 4}));
  ASSERT_EQ(g.size(), 3u);
  EXPECT_TRUE(g[0].empty());
  EXPECT_EQ(g[1], (analysis::TColumnList{1, 2, 3}));
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].size(), 3u);
}

// Sample deviation: {1, 2, 3} has mean 2 and squared deviations summing to 2, and 2 / (3 - 1)
// gives 1. One value gives NaN, while no value and two equal values give 0. The -5.0 shows that
// results are appended.
TEST(GetItemStdevList, OneDeviationPerColumn) {
  const TMatrix matrix{{1, 2, 3}, {7}, {}, {9, 9}};
  std::vector<double> list{-5.0};
  GetItemStdevList(matrix, list);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], -5.0);
  EXPECT_DOUBLE_EQ(list[1], 1.0);
  EXPECT_TRUE(std::isnan(list[2]));
  EXPECT_EQ(list[3], 0.0);
  EXPECT_EQ(list[4], 0.0);
}

// The one-pass deviations against the matrix and GetStdev, bit for bit: noise,
// flat and nearly flat columns, one row and no row, in rectangles of every shape.
TEST(GetTateStdevList, SameBitsAsTheMatrixAndGetStdev) {
  // A fixed seed, so any failing round repeats.
  std::mt19937 random(20261213);
  for (int round = 0; round < 60; ++round) {
    const int width = 1 + static_cast<int>(random() % 40);
    const int height = 1 + static_cast<int>(random() % 70);
    rtl::TBitmap bitmap(width, height);
    const int kind = round % 3;  // noise, a few values, one value with rare outliers
    for (int y = 0; y < height; ++y) {
      quint8* row = bitmap.ScanLine(y);
      for (int i = 0; i < 3 * width; ++i) {
        const quint32 v = random();
        row[i] = kind == 0 ? quint8(v) : kind == 1 ? quint8(100 + v % 4)
                                                    : quint8(v % 50 == 0 ? v >> 8 : 200);
      }
    }
    // Right falls in Left to width - 1 and Bottom in Top - 1 to height - 1, so rectangles with no
    // rows are drawn too.
    const int left = static_cast<int>(random() % width);
    const int right = left + static_cast<int>(random() % (width - left));
    const int top = static_cast<int>(random() % height);
    const int bottom = top - 1 + static_cast<int>(random() % (height - top + 1));
    const TRect rect{left, top, right, bottom};
    TMatrix r, g, b;
    GetTateScanList(rect, r, g, b, bitmap);
    // Both lists start with -1.0, checking that the fused version appends in the same way.
    std::vector<double> expected{-1.0}, fused{-1.0};
    GetItemStdevList(r, expected);
    GetTateStdevList(rect, bitmap, fused);
    ASSERT_EQ(fused.size(), expected.size());
    // Comparing bit patterns makes NaN equal NaN and demands identical rounding, not just close
    // values.
    for (size_t k = 0; k < fused.size(); ++k)
      EXPECT_EQ(std::bit_cast<quint64>(fused[k]), std::bit_cast<quint64>(expected[k]))
          << "round " << round << " column " << k << ": " << fused[k] << " " << expected[k];
  }
}

// The same exception types as the scan, and a failing call must leave the list empty.
TEST(GetTateStdevList, RaisesAsTheScanAndAppendsNothing) {
  const rtl::TBitmap bitmap = PositionBitmap(8, 6);
  const struct {
    TRect rect;
    bool rowError;
  } table[] = {{TRect{0, -1, 3, 2}, true},
               {TRect{0, 4, 3, 6}, true},
               {TRect{-1, 0, 3, 2}, false},
               {TRect{5, 0, 8, 2}, false}};
  for (const auto& row : table) {
    std::vector<double> list;
    if (row.rowError)
      EXPECT_THROW(GetTateStdevList(row.rect, bitmap, list), rtl::EInvalidGraphicOperation);
    else
      EXPECT_THROW(GetTateStdevList(row.rect, bitmap, list), rtl::ERangeError);
    EXPECT_TRUE(list.empty());
  }
}

// A run starts at a value strictly below the line and ends before the next value at or above it,
// or at the last index. A NaN never starts a run but does not end one either, as {4, NaN, 4, 12}
// gives {0, 2}.
TEST(GetBorderList, RunsBelowTheThreshold) {
  const struct {
    std::vector<double> values;
    double line;
    std::vector<TBorder> borders;
  } table[] = {
      {{12, 8, 9, 15, 3, 2, 20}, 10, {{1, 2}, {4, 5}}},
      {{5, 5, 5}, 10, {{0, 2}}},
      {{11, 11, 4}, 10, {{2, 2}}},
      {{10, 9, 10}, 10, {{1, 1}}},
      {{4, kNaN, 4, 12}, 10, {{0, 2}}},
      {{kNaN, kNaN, kNaN}, 10, {}},
      {{12, kNaN, 3}, 10, {{2, 2}}},
      {{}, 10, {}},
      {{10, 10}, 10, {}},
      {{1, 20, 1, 20, 1}, 10, {{0, 0}, {2, 2}, {4, 4}}},
      {{0.5, 0.4}, 0.5, {{1, 1}}},
  };
  for (const auto& row : table) {
    // The sentinel must survive, showing that borders are appended.
    std::vector<TBorder> borders{{-7, -7}};
    GetBorderList(borders, row.values, row.line);
    ASSERT_FALSE(borders.empty());
    EXPECT_EQ(borders.front(), (TBorder{-7, -7}));
    EXPECT_EQ(std::vector<TBorder>(borders.begin() + 1, borders.end()), row.borders);
  }
}

// Scan, deviation and borders together find the frames between the icons.
TEST(ColumnProfile, FindsTheGapsOfAStrip) {
  // Red deviations below 10 mark the frames between icons. Each gap must come back as an 8-column
  // border from its start, counted from the rectangle's left column, the last one right after the
  // fifth icon.
  const synthetic::Strip strip = synthetic::FiveIconStrip({1, 2, 3, 4, 5}, 6, 9, 8, 12);
  TMatrix r, g, b;
  const TRect rect{strip.left, strip.top, strip.shot.Width() - 1, strip.shot.Height() - 1};
  GetTateScanList(rect, r, g, b, strip.shot);
  std::vector<double> deviations;
  GetItemStdevList(r, deviations);
  std::vector<TBorder> borders;
  GetBorderList(borders, deviations, 10.0);
  ASSERT_EQ(borders.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const int start = i < 4 ? strip.gapStart[i] : strip.offsets[4] + analysis::kIconSize;
    EXPECT_EQ(borders[i], (TBorder{start, start + 7})) << i;
  }
  // A single row gives one-value columns: every deviation is not-a-number, no border.
  TMatrix r1, g1, b1;
  // One row per column makes each deviation NaN, and NaN never starts a border.
  GetTateScanList(TRect{rect.Left, rect.Top, rect.Right, rect.Top}, r1, g1, b1, strip.shot);
  std::vector<double> flat;
  GetItemStdevList(r1, flat);
  std::vector<TBorder> none;
  GetBorderList(none, flat, 10.0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
