/*
 * Builds the user messages and the pixel scans behind formation recognition. LocateIconRow runs
 * the left and top edge scans, which paint each dark pixel they find black. It then takes the
 * red-channel deviation profile of the area right of and below the edges, whose flat bands give
 * the gaps between icons. RecognizeFormation cuts and matches five icons at those offsets and
 * reports each one through the sink. ScanStripEdges and ScaledExtent serve the size adjustment,
 * and TruncatedCorrelText formats a coefficient.
 */
#include "Recognition.h"

#include <cmath>
#include <limits>
#include <utility>

#include "analysis/IconFeatures.h"
#include "rtl/floatformat.h"

namespace analysis {

namespace {

void Mark(rtl::TBitmap& shot, qint32 x, qint32 y) { shot.SetPixel(x, y, Qt::black); }

// Reads through the const row so that a shot sharing its pixels with another
// bitmap is copied only when a mark is painted.
bool DarkAt(const rtl::TBitmap& shot, qint32 x, qint32 y) {
  // The row is fetched before x is checked, so a missing row raises the row error first; a column
  // at or past the width reads as not dark instead of raising.
  const quint8* row = shot.ScanLine(y);
  if (x < 0) rtl::RaiseRangeError();
  return x < shot.Width() && IsDarkPixel(row + 3 * x);
}

}  // namespace

QString TooSmallShotMessage() {
  return QStringLiteral(
      "相手編成の画像が小さすぎるため解析できません。5つのアイコンの列全体が入った画像を"
      "貼り付けてください");
}

QString RejectedParaMessage(const QString& CharaName) {
  return rtl::Format("%1 の GazouPara は整数の並びではないため照合から外しました", {CharaName});
}

QString RejectedParaNotice(const QStringList& CharaNames) {
  return rtl::Format(
      "次のキャラクターはアイコンのパラメーター (GazouPara) が整数の並びではないため、"
      "照合から外しました:\n%1\n\n"
      "直すには、kanri_mode を付けて起動し、そのキャラクターが写った相手編成を認識してから、"
      "ツリーでそのキャラクターを、次にそのアイコンが入った枠をクリックして"
      "「パラメーター保存(設計)」を押してください。",
      {CharaNames.join(QStringLiteral("、"))});
}

TStripEdges ScanStripEdges(rtl::TBitmap& shot, qint32 W, bool mark) {
  int hits = 0;
  // Each row resets its edge, so the value left is that of the last row scanned. The counter is
  // shared: if the left scan finds a dark pixel in every row 30 to 40, hits reaches 11 at row 40,
  // and the right scan then reads only row 30 before breaking.
  TStripEdges edges{51, W - 51};
  for (qint32 y = 30; y <= 40; ++y) {
    std::as_const(shot).ScanLine(y);  // a missing row fails even when no column is read
    edges.LLeft = 51;
    for (qint32 x = 0; x <= 50; ++x) {
      if (!DarkAt(std::as_const(shot), x, y)) continue;
      if (mark) Mark(shot, x, y);
      ++hits;
      edges.LLeft = x;
      break;
    }
    if (hits > 10) break;
  }
  for (qint32 y = 30; y <= 40; ++y) {
    std::as_const(shot).ScanLine(y);
    edges.LRight = W - 51;
    for (qint32 x = W - 1; x >= W - 50; --x) {
      if (!DarkAt(std::as_const(shot), x, y)) continue;
      if (mark) Mark(shot, x, y);
      ++hits;
      edges.LRight = x;
      break;
    }
    if (hits > 10) break;
  }
  edges.Hits = hits;
  return edges;
}

qint32 ScaledExtent(qint32 extent, double LRate) {
  // Extended precision: 300 * (317.0 / 300) is just below 317 there and
  // truncates to 316, where a double product would round up to 317.
  const long double scaled = std::trunc(static_cast<long double>(extent) * LRate);
  if (!std::isfinite(scaled) || scaled > std::numeric_limits<qint32>::max() ||
      scaled < std::numeric_limits<qint32>::min())
    rtl::RaiseRangeError();
  return static_cast<qint32>(scaled);
}

qint32 ScanLeftEdge(rtl::TBitmap& shot) {
  qint32 Lx = kFallbackEdge;
  for (qint32 y = 30; y <= 40; ++y) {
    Lx = kFallbackEdge;
    for (qint32 x = 0; x <= 50; ++x) {
      if (!DarkAt(std::as_const(shot), x, y)) continue;
      Mark(shot, x, y);
      Lx = x;
      break;
    }
  }
  return Lx;
}

qint32 ScanTopEdge(rtl::TBitmap& shot, bool mark) {
  int counter = 0;
  // The count runs across rows: eleven dark columns in row 14 return 14, while one per row would
  // take eleven rows. The loop stops at row 50, so a found edge is never 51, and 51 only ever
  // means none.
  for (qint32 y = 0; y <= 50; ++y) {
    for (qint32 x = 155; x <= 165; ++x) {
      if (!DarkAt(std::as_const(shot), x, y)) continue;
      if (mark) Mark(shot, x, y);
      ++counter;
    }
    if (counter > 10) return y;
  }
  return kFallbackEdge;
}

std::array<qint32, 4> WakuListFromBorders(const TBorderList& borders) {
  std::array<qint32, 4> WakuList{};
  size_t count = 0;
  for (const TBorder& border : borders) {
    if (border.Ending - border.Starting > 1 && border.Starting > 40) {
      WakuList[count++] = border.Ending;
      if (count == WakuList.size()) return WakuList;
    }
  }
  return kFallbackWaku;
}

TIconRow LocateIconRow(rtl::TBitmap& shot) {
  if (shot.Width() < kMinRecognitionWidth) throw ERecognitionError(TooSmallShotMessage());
  TIconRow row;
  row.Lx = ScanLeftEdge(shot);
  row.Ly = ScanTopEdge(shot);
  std::vector<double> deviations;
  // The marks are already painted here, so marked pixels read as red 0 in the profile. Index 0 of
  // the profile is column Lx, so border positions count columns from Lx.
  GetTateStdevList({row.Lx, row.Ly, shot.Width() - 1, shot.Height() - 1}, shot, deviations);
  TBorderList borders;
  GetBorderList(borders, deviations, 10.0);
  row.WakuList = WakuListFromBorders(borders);
  return row;
}

TIconMatch MatchIcon(const rtl::TBitmap& shot, qint32 LWidth, qint32 LHeight, qint32 CN,
                     const TParaBook& book) {
  TIconMatch icon;
  icon.CN = CN;
  // Summed in 64 bits so that an offset past the 32-bit range raises instead of wrapping.
  const qint64 x0 = qint64(LWidth) + CN;
  if (x0 > std::numeric_limits<qint32>::max() || x0 < std::numeric_limits<qint32>::min())
    rtl::RaiseIntOverflow();
  icon.Square = CutIconSquare(shot, static_cast<qint32>(x0), LHeight);
  icon.Features = GetIconFeatures(icon.Square);
  icon.Match = book.Match(icon.Features);
  return icon;
}

TFormationMatch RecognizeFormation(rtl::TBitmap& shot, std::span<const TParaCandidate> candidates,
                                   const TIconSink& onIcon) {
  // The book is built once here and shared by all five matches.
  return RecognizeFormation(shot, TParaBook(candidates), onIcon);
}

TFormationMatch RecognizeFormation(rtl::TBitmap& shot, const TParaBook& book,
                                   const TIconSink& onIcon) {
  TFormationMatch formation;
  formation.Row = LocateIconRow(shot);
  const TIconRow& row = formation.Row;
  formation.NoIconRow = row.Ly == kFallbackEdge;
  const std::array<qint32, 5> offsets = {0, row.WakuList[0], row.WakuList[1], row.WakuList[2],
                                         row.WakuList[3]};
  for (int call = 0; call < 5; ++call) {
    formation.Icons[call] = MatchIcon(shot, row.LLeft(), row.LTop(), offsets[call], book);
    if (onIcon) onIcon(call, formation.Icons[call]);
  }
  return formation;
}

QString TruncatedCorrelText(double LCorrel, const QString& decimalSeparator) {
  const long double scaled = static_cast<long double>(LCorrel) * 10000.0L;
  return rtl::FloatToStr(std::trunc(scaled) / 10000.0L, decimalSeparator);
}

}  // namespace analysis
