#pragma once
// Formation recognition without a window: the edge scans that find the row of
// icons, the gaps between the icons, the five icon matches, and the strip
// measure of the automatic size adjustment. Dark pixels that a scan finds are
// marked (set to black) in the screenshot, where later reads see them.
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "analysis/GazouPara.h"
#include "analysis/PelkGazou.h"
#include "rtl/bitmap.h"
#include "rtl/errors.h"

namespace analysis {

// A screenshot that the scans cannot read: none, too short or too narrow.
class ERecognitionError : public rtl::Exception {
 public:
  using Exception::Exception;
};
// Too narrow, or measured without width.
QString TooSmallShotMessage();
// The log line for a character whose parameter text is not a list of integers:
// such a record is left out of the match instead of stopping it.
QString RejectedParaMessage(const QString& CharaName);
// The same for a user without the log: the characters left out and how to repair them.
QString RejectedParaNotice(const QStringList& CharaNames);

// The acceptance threshold of a match (LLimit): a coefficient must exceed it.
inline constexpr double kLLimit = 0.95;
inline bool AcceptsCorrel(double LCorrel) { return LCorrel > kLLimit; }

// The top-edge scan reads columns 155 to 165; a narrower picture is refused.
inline constexpr int kMinRecognitionWidth = 166;
// The left and top edge when the scans find none.
inline constexpr qint32 kFallbackEdge = 51;
// The size adjustment's scans read rows 30 to 40 and the last 50 columns.
inline constexpr int kMinMeasureHeight = 41;
inline constexpr int kMinMeasureWidth = 50;

// Working widths of the icon strip, and the band of measured widths that the
// opponent screenshot's adjustment leaves alone.
inline constexpr int kTekiStripWidth = 317;
inline constexpr int kMikataStripWidth = 313;
inline bool WithinTekiBand(qint32 d) { return d > 308 && d < 327; }
// The scale that brings a strip measured d pixels wide to the target width:
// divided in extended precision and then kept as a double, which for some d
// (3175 with 317) is one step above the double quotient. d = 0 gives infinity.
inline double StripRate(int target, qint32 d) {
  return static_cast<double>(static_cast<long double>(target) / d);
}

inline constexpr std::array<qint32, 4> kFallbackWaku = {63, 128, 192, 257};

// Green plus blue below 450; red plays no part.
inline bool IsDarkPixel(const quint8* bgr) { return int(bgr[0]) + int(bgr[1]) < 450; }

// ------------------------------------------------------------ size adjustment
struct TStripEdges {
  qint32 LLeft = 0;
  qint32 LRight = 0;
  qint32 Hits = 0;  // dark pixels found by both scans together
  qint32 Width() const { return LRight - LLeft; }
};

// The adjustment's two scans of rows 30 to 40, with one hit counter for both:
// from the left over columns 0 to 50, then from the right over columns W - 1
// down to W - 50, where W is the image control's width. With mark set, each
// dark pixel found is marked. A missing row raises the row-index error, a
// column below 0 the range error; columns at or beyond the bitmap's width are
// never dark.
TStripEdges ScanStripEdges(rtl::TBitmap& shot, qint32 W, bool mark);

// extent * LRate in extended precision, truncated toward zero; the range error
// when it is not finite or does not fit a 32-bit integer.
qint32 ScaledExtent(qint32 extent, double LRate);

// ----------------------------------------------------------------- recognition
struct TIconRow {
  qint32 Lx = 0;                     // left edge column
  qint32 Ly = 0;                     // top edge row
  std::array<qint32, 4> WakuList{};  // x offsets of icons 2 to 5 from LLeft
  qint32 LLeft() const { return Lx + 4; }
  qint32 LTop() const { return Ly + 4; }
};

// Column of the dark pixel marked in row 40 (rows 30 to 40 are all scanned and
// marked), or 51.
qint32 ScanLeftEdge(rtl::TBitmap& shot);
// First row after which more than ten dark pixels of columns 155 to 165 have
// been marked (with mark set), or 51. A row missing before that raises the
// row-index error.
qint32 ScanTopEdge(rtl::TBitmap& shot, bool mark = true);
// The ends of the first four borders that span at least three columns and start
// after index 40; the fallback offsets when there are fewer than four.
std::array<qint32, 4> WakuListFromBorders(const TBorderList& borders);
// Both edge scans and the red column profile right of Lx and below Ly. A
// screenshot narrower than kMinRecognitionWidth raises ERecognitionError before
// anything is marked; one too short for the scans fails at its first missing
// row with the row-index error, after marking the rows before it.
TIconRow LocateIconRow(rtl::TBitmap& shot);

struct TIconMatch {
  qint32 CN = 0;
  rtl::TBitmap Square;
  std::vector<qint32> Features;
  TParaMatch Match;
};

// Cuts the icon square at (LWidth + CN, LHeight) and matches its feature list.
TIconMatch MatchIcon(const rtl::TBitmap& shot, qint32 LWidth, qint32 LHeight, qint32 CN,
                     const TParaBook& book);

struct TFormationMatch {
  TIconRow Row;
  std::array<TIconMatch, 5> Icons;  // leftmost first
  // The scans found no icon row near the top and went on with the fallback
  // edges: the names are most likely "未登録" (NoIconRowMessage tells why).
  bool NoIconRow = false;
};

// Called after each of the five matches, in order (call 0 is the leftmost icon).
using TIconSink = std::function<void(int call, const TIconMatch& icon)>;

// Locates the icon row, marking the scans' dark pixels, and matches the five icons.
TFormationMatch RecognizeFormation(rtl::TBitmap& shot, const TParaBook& book,
                                   const TIconSink& onIcon = {});
// The same with the candidates' texts converted once for the five.
TFormationMatch RecognizeFormation(rtl::TBitmap& shot, std::span<const TParaCandidate> candidates,
                                   const TIconSink& onIcon = {});

// The coefficient truncated (not rounded) to four decimals in extended precision,
// in the general format: the double nearest 0.96 gives "0.9599". The window
// passes the user's decimal separator; machine-read output keeps ".".
QString TruncatedCorrelText(double LCorrel, const QString& decimalSeparator = QStringLiteral("."));

}  // namespace analysis
