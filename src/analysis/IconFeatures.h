#pragma once
// The icon square cut out of a screenshot and its 27 colour sums.
#include <QtGlobal>
#include <array>
#include <vector>

#include "rtl/bitmap.h"

namespace analysis {

inline constexpr int kIconSize = 53;
inline constexpr int kFeatureCount = 27;

// Left column and top row of a block; each block spans columns X..X+24 and rows Y..Y+10.
struct TIconBlock {
  int X;
  int Y;
};
inline constexpr int kBlockW = 24;
inline constexpr int kBlockH = 10;
inline constexpr std::array<TIconBlock, 9> kIconBlocks = {
    {{1, 10}, {1, 20}, {29, 0}, {29, 10}, {29, 20}, {15, 10}, {1, 30}, {29, 30}, {15, 20}}};

// The 53 x 53 square of shot whose top left pixel is (x0, y0), copied 1:1. Pixels of
// the square that lie outside the screenshot are black.
rtl::TBitmap CutIconSquare(const rtl::TBitmap& shot, qint32 x0, qint32 y0);

// Sum of channel C (0 blue, 1 green, 2 red) over columns X..X+W and rows Y..Y+H,
// ends included. Columns at or beyond the bitmap's width count as 0, so column 53
// of an icon square adds nothing. A row outside the bitmap raises
// rtl::EInvalidGraphicOperation; a negative column or a C outside 0..2 rtl::ERangeError.
qint32 SumColor(const rtl::TBitmap& bitmap, qint32 X, qint32 Y, qint32 W, qint32 H, qint32 C);

// Red, green and blue sums of blocks 1 to 9 in order: 27 values.
std::vector<qint32> GetIconFeatures(const rtl::TBitmap& square);

}  // namespace analysis
