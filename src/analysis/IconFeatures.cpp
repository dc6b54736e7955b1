/*
 * Cuts a 53 × 53 icon square out of a screenshot and reduces it to 27 colour sums, red, green and
 * blue for each of nine blocks. CutIconSquare clips the square to the screenshot and copies it,
 * then GetIconFeatures passes the square to SumColor, once for each block and channel.
 */
#include "IconFeatures.h"

#include <algorithm>
#include <limits>

#include "rtl/errors.h"

namespace analysis {

rtl::TBitmap CutIconSquare(const rtl::TBitmap& shot, qint32 x0, qint32 y0) {
  // Starts out black, so whatever the clipped copy leaves uncovered stays black.
  rtl::TBitmap square(kIconSize, kIconSize, Qt::black);
  // Clip in 64 bits so that a square far outside the screenshot cannot overflow.
  const qint64 left = std::max<qint64>(x0, 0);
  const qint64 top = std::max<qint64>(y0, 0);
  const qint64 right = std::min<qint64>(qint64(x0) + kIconSize, shot.Width());
  const qint64 bottom = std::min<qint64>(qint64(y0) + kIconSize, shot.Height());
  if (left >= right || top >= bottom) return square;
  // The copy lands at the clip's offset in the square; x0 = -3 gives left 0, so screenshot column
  // 0 goes to square column 3.
  square.CopyRect(static_cast<int>(left - x0), static_cast<int>(top - y0), shot,
                  QRect(static_cast<int>(left), static_cast<int>(top),
                        static_cast<int>(right - left), static_cast<int>(bottom - top)));
  return square;
}

qint32 SumColor(const rtl::TBitmap& bitmap, qint32 X, qint32 Y, qint32 W, qint32 H, qint32 C) {
  if (C < 0 || C > 2 || X < 0) rtl::RaiseRangeError();
  // Clipped to the last column; for block X = 29 on a 53-wide square, column 53 clips to 52.
  const qint64 last = std::min<qint64>(qint64(X) + W, qint64(bitmap.Width()) - 1);
  qint64 sum = 0;
  for (qint64 y = Y; y <= qint64(Y) + H; ++y) {
    if (y > std::numeric_limits<int>::max()) rtl::RaiseRangeError();
    const quint8* row = bitmap.ScanLine(static_cast<int>(y));
    for (qint64 x = X; x <= last; ++x) sum += row[3 * x + C];
    // Checked after each row, while the 64-bit sum is still far from its own limit.
    if (sum > std::numeric_limits<qint32>::max()) rtl::RaiseIntOverflow();
  }
  return static_cast<qint32>(sum);
}

std::vector<qint32> GetIconFeatures(const rtl::TBitmap& square) {
  std::vector<qint32> features;
  features.reserve(kFeatureCount);
  for (const TIconBlock& block : kIconBlocks) {
    // Channel 2 comes first, so each block yields red, green and blue in that order.
    for (const qint32 channel : {2, 1, 0})
      features.push_back(SumColor(square, block.X, block.Y, kBlockW, kBlockH, channel));
  }
  return features;
}

}  // namespace analysis
