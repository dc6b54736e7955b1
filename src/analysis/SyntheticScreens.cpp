/*
 * Draws synthetic formation screenshots by point sampling. Each character number seeds a small
 * xorshift generator that fixes its icon's cell splits, colours and disc. Render averages four by
 * four samples of a scene function per pixel. SyntheticFormationShot's scene places five framed
 * icons on the background at the slot offsets, and optional noise is added afterwards.
 * CaptureSyntheticGazouPara feeds such shots through RecognizeFormation to produce parameter
 * texts.
 */
#include "SyntheticScreens.h"

#include <algorithm>
#include <cmath>

#include "analysis/GazouPara.h"
#include "analysis/Recognition.h"

namespace analysis {

namespace {

constexpr int kSamples = 4;  // per axis and pixel: edges come out anti-aliased
constexpr double kIcon = 53.0;

class TRandom {
 public:
  // The seed is scrambled and one step taken before the first value is handed out.
  explicit TRandom(quint32 seed) : FState(seed * 2654435761u ^ 0x9E3779B9u) { Next(); }
  quint32 Next() {
    FState ^= FState << 13;
    FState ^= FState >> 17;
    FState ^= FState << 5;
    return FState;
  }
  double Between(double low, double high) {
    // Picks one of 10001 evenly spaced values with both ends reachable: Between(14, 22) with a
    // draw leaving 5000 gives 14 + 8 * 0.5 = 18.
    return low + (high - low) * (Next() % 10001) / 10000.0;
  }
  QColor Colour() { return QColor(Next() % 256, Next() % 256, Next() % 256); }

 private:
  quint32 FState;
};

struct TRgb {
  double r = 0, g = 0, b = 0;
  void Add(const QColor& c) {
    r += c.red();
    g += c.green();
    b += c.blue();
  }
};

// Three by three cells of their own colours, split at places of their own, and a disc.
struct TIconDesign {
  double ColumnSplit[2];
  double RowSplit[2];
  QColor Cells[9];
  double DiscU, DiscV, DiscR;
  QColor Disc;

  explicit TIconDesign(quint32 character) {
    TRandom random(character + 1);
    // The split ranges do not overlap (14-22 before 31-39, 10-18 before 24-32), so each of the
    // three columns and rows keeps a positive width.
    ColumnSplit[0] = random.Between(14, 22);
    ColumnSplit[1] = random.Between(31, 39);
    RowSplit[0] = random.Between(10, 18);
    RowSplit[1] = random.Between(24, 32);
    for (QColor& cell : Cells) cell = random.Colour();
    DiscU = random.Between(14, 39);
    DiscV = random.Between(12, 32);
    DiscR = random.Between(7, 13);
    Disc = random.Colour();
  }

  // The colour at (u, v), both from 0 to 53 across the icon.
  const QColor& At(double u, double v) const {
    // The disc is tested first, so it covers the cells under it.
    if ((u - DiscU) * (u - DiscU) + (v - DiscV) * (v - DiscV) < DiscR * DiscR) return Disc;
    // Counts the splits passed: u = 25 with splits 18 and 35 gives column 1.
    const int column = (u >= ColumnSplit[0]) + (u >= ColumnSplit[1]);
    const int row = (v >= RowSplit[0]) + (v >= RowSplit[1]);
    return Cells[3 * row + column];
  }
};

// Draws by sampling the scene, given in scale-1 coordinates, at each pixel.
template <class Scene>
rtl::TBitmap Render(int width, int height, double scale, const Scene& scene) {
  rtl::TBitmap bitmap(width, height);
  for (int py = 0; py < height; ++py) {
    quint8* row = bitmap.ScanLine(py);
    for (int px = 0; px < width; ++px) {
      TRgb sum;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i)
          sum.Add(scene((px + (i + 0.5) / kSamples) / scale, (py + (j + 0.5) / kSamples) / scale));
      constexpr double n = kSamples * kSamples;
      // Bytes are stored blue, green, red, the order IsDarkPixel and the scans read.
      row[3 * px] = static_cast<quint8>(std::lround(sum.b / n));
      row[3 * px + 1] = static_cast<quint8>(std::lround(sum.g / n));
      row[3 * px + 2] = static_cast<quint8>(std::lround(sum.r / n));
    }
  }
  return bitmap;
}

void AddNoise(rtl::TBitmap& bitmap, int amplitude, quint32 seed) {
  if (amplitude <= 0) return;
  TRandom random(seed);
  for (int y = 0; y < bitmap.Height(); ++y) {
    quint8* row = bitmap.ScanLine(y);
    for (int i = 0; i < 3 * bitmap.Width(); ++i) {
      // A shift from -amplitude to amplitude; for amplitude 2, Next() % 5 - 2 lies in -2..2, and
      // the result is clamped to a byte.
      const int shift = static_cast<int>(random.Next() % (2 * amplitude + 1)) - amplitude;
      row[i] = static_cast<quint8>(std::clamp(row[i] + shift, 0, 255));
    }
  }
}

int ScaledSize(double size, double scale) { return static_cast<int>(std::lround(size * scale)); }

}  // namespace

rtl::TBitmap SyntheticIcon(quint32 character, double scale) {
  const TIconDesign design(character);
  const int size = ScaledSize(kIcon, scale);
  return Render(size, size, scale,
                [&](double u, double v) -> const QColor& { return design.At(u, v); });
}

rtl::TBitmap SyntheticFormationShot(const std::array<quint32, 5>& characters,
                                    const TSyntheticScreen& screen) {
  const std::array<TIconDesign, 5> designs = {
      TIconDesign(characters[0]), TIconDesign(characters[1]), TIconDesign(characters[2]),
      TIconDesign(characters[3]), TIconDesign(characters[4])};
  const int width =
      screen.Width > 0
          ? screen.Width
          : ScaledSize(screen.MarginLeft + kSynthStripWidth + screen.MarginRight, screen.Scale);
  // At scale 1 the defaults give 12 + 318 + 12 = 342 by 14 + 59 + 20 = 93 pixels.
  const int height =
      screen.Height > 0
          ? screen.Height
          : ScaledSize(screen.MarginTop + kSynthFrameSize + screen.MarginBottom, screen.Scale);
  auto scene = [&](double x, double y) -> const QColor& {
    const double fy = y - screen.MarginTop;
    if (fy < 0 || fy >= kSynthFrameSize) return screen.Background;
    const double stripX = x - screen.MarginLeft;
    for (int slot = 0; slot < 5; ++slot) {
      const double fx = stripX - kSynthSlotOffsets[slot];
      // Between frames the test fails for every slot: slot 0 ends at 58 and slot 1 starts at 65,
      // leaving background columns 59 to 64.
      if (fx < 0 || fx >= kSynthFrameSize) continue;
      if (fx < kSynthFrameLeft || fx >= kSynthFrameLeft + kIcon || fy < kSynthFrameTop ||
          fy >= kSynthFrameTop + kIcon)
        return screen.Frame;
      return designs[slot].At(fx - kSynthFrameLeft, fy - kSynthFrameTop);
    }
    return screen.Background;
  };
  rtl::TBitmap shot = Render(width, height, screen.Scale, scene);
  AddNoise(shot, screen.Noise, screen.NoiseSeed);
  return shot;
}

std::vector<QString> CaptureSyntheticGazouPara(const std::vector<quint32>& characters) {
  std::vector<QString> texts;
  texts.reserve(characters.size());
  // An empty list skips the loop, so k % characters.size() never divides by zero.
  for (size_t first = 0; first < characters.size(); first += 5) {
    // A last group of fewer than five is filled up with the first characters.
    std::array<quint32, 5> row{};
    // Indexes past the end wrap to k modulo the count: with seven characters the second group
    // draws 5, 6, 2, 3, 4.
    for (size_t k = 0; k < 5; ++k)
      row[k] = characters[first + k < characters.size() ? first + k : k % characters.size()];
    rtl::TBitmap shot = SyntheticFormationShot(row);
    // An empty book suffices: only the feature lists are kept, not the matches.
    const TFormationMatch formation = RecognizeFormation(shot, TParaBook());
    for (size_t k = 0; k < 5 && first + k < characters.size(); ++k)
      texts.push_back(FormatGazouPara(formation.Icons[k].Features));
  }
  return texts;
}

}  // namespace analysis
