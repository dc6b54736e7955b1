#pragma once
// Deterministic screenshots of a defence formation, for tests and demo data:
// procedural character icons, each in a dark frame, five in a row on a light
// background, drawn at any scale. At scale 1 the geometry is the one the
// recognition expects: the left frame edge at column 12 (rows 30-40 cross it),
// the frame tops at row 14 (crossing columns 155-165), flat gaps of five or six
// columns between the frames, and a strip that measures 317 pixels.
#include <QColor>
#include <QString>
#include <array>
#include <vector>

#include "rtl/bitmap.h"

namespace analysis {

// Geometry at scale 1.
inline constexpr int kSynthFrameLeft = 4;  // frame columns left of the icon
inline constexpr int kSynthFrameTop = 4;   // frame rows above the icon
inline constexpr int kSynthFrameRight = 2;
inline constexpr int kSynthFrameBottom = 2;
inline constexpr int kSynthFrameSize = kSynthFrameLeft + 53 + kSynthFrameRight;  // 59
// Left edge of each frame from the strip's left edge.
inline constexpr std::array<int, 5> kSynthSlotOffsets = {0, 65, 130, 194, 259};
inline constexpr int kSynthStripWidth = 259 + kSynthFrameSize;  // 318 columns: measures 317

struct TSyntheticScreen {
  double Scale = 1.0;
  // Must stay light (green + blue at least 450 + 2 * Noise) for the edge scans.
  QColor Background = QColor(240, 244, 236);
  QColor Frame = QColor(64, 48, 40);
  int Noise = 0;  // each channel of each pixel moves by up to this much
  quint32 NoiseSeed = 1;
  // Margins at scale 1.
  double MarginLeft = 12;
  double MarginTop = 14;
  double MarginRight = 12;
  double MarginBottom = 20;
  // Size in pixels; 0 takes the scaled strip and margins.
  int Width = 0;
  int Height = 0;
};

// Character icon number character alone, 53 x 53 at scale 1; every number has its
// own colours and layout.
rtl::TBitmap SyntheticIcon(quint32 character, double scale = 1.0);

// The five characters left to right, each in its frame.
rtl::TBitmap SyntheticFormationShot(const std::array<quint32, 5>& characters,
                                    const TSyntheticScreen& screen = {});

// The parameter text ("GazouPara") of each character, captured as the system does
// from scale-1 screenshots of five characters at a time, in the order given.
std::vector<QString> CaptureSyntheticGazouPara(const std::vector<quint32>& characters);

}  // namespace analysis
