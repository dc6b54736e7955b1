#pragma once
// Deterministic pictures for the analysis tests: textured icon squares and a
// screenshot strip of five icons separated by flat frames.
#include <QColor>
#include <array>
#include <vector>

#include "analysis/IconFeatures.h"
#include "rtl/bitmap.h"

namespace synthetic {

class Lcg {
 public:
  explicit Lcg(quint32 seed) : FState(seed) {}
  quint8 Next() {
    FState = FState * 1664525u + 1013904223u;
    return static_cast<quint8>(FState >> 24);
  }

 private:
  quint32 FState;
};

// A 53 x 53 square of noise; every seed gives its own picture.
inline rtl::TBitmap IconSquare(quint32 seed) {
  rtl::TBitmap square(analysis::kIconSize, analysis::kIconSize);
  Lcg lcg(seed * 2654435761u + 1);
  for (int y = 0; y < square.Height(); ++y) {
    quint8* row = square.ScanLine(y);
    for (int i = 0; i < 3 * square.Width(); ++i) row[i] = lcg.Next();
  }
  return square;
}

struct Strip {
  rtl::TBitmap shot;
  int left = 0;               // x of the first icon
  int top = 0;                // y of the icons' top row
  std::vector<int> offsets;   // x of each icon from left
  std::vector<int> gapStart;  // first frame column after each icon but the last, from left
};

// Five icons at (left + i * (53 + gap), top) on a flat frame colour; the frames
// between icons are gap columns wide and uniform from top to bottom.
inline Strip FiveIconStrip(const std::array<quint32, 5>& seeds, int left, int top, int gap,
                           int bottomMargin) {
  Strip strip;
  strip.left = left;
  strip.top = top;
  const int pitch = analysis::kIconSize + gap;
  const int width = left + 5 * pitch;
  const int height = top + analysis::kIconSize + bottomMargin;
  strip.shot = rtl::TBitmap(width, height, QColor(40, 90, 160));
  for (int i = 0; i < 5; ++i) {
    const rtl::TBitmap icon = IconSquare(seeds[i]);
    strip.shot.CopyRect(left + i * pitch, top, icon, QRect(0, 0, icon.Width(), icon.Height()));
    strip.offsets.push_back(i * pitch);
    if (i < 4) strip.gapStart.push_back(i * pitch + analysis::kIconSize);
  }
  return strip;
}

}  // namespace synthetic
