#include "PelkGazou.h"

#include <algorithm>
#include <cmath>

#include "rtl/errors.h"
#include "util/PelkStatistics.h"

namespace analysis {

void GetTateScanList(const TRect& LRect, TMatrix& RMatrix, TMatrix& GMatrix, TMatrix& BMatrix,
                     const rtl::TBitmap& Image) {
  const qint64 columns = qint64(LRect.Right) - LRect.Left + 1;
  if (columns <= 0) return;
  const qint64 rows = qint64(LRect.Bottom) - LRect.Top + 1;
  // Fail before allocating: the first row, then the columns, must lie in the bitmap.
  if (rows > 0) Image.ScanLine(LRect.Top);
  if (LRect.Left < 0 || LRect.Right >= Image.Width()) rtl::RaiseRangeError();
  const size_t rBase = RMatrix.size();
  const size_t gBase = GMatrix.size();
  const size_t bBase = BMatrix.size();
  RMatrix.resize(rBase + columns);
  GMatrix.resize(gBase + columns);
  BMatrix.resize(bBase + columns);
  // Write into the lists appended here, even when the matrices held some already.
  TColumnList* r = RMatrix.data() + rBase;
  TColumnList* g = GMatrix.data() + gBase;
  TColumnList* b = BMatrix.data() + bBase;
  // Rows past the bottom fail when reached, so reserve no more than the bitmap holds.
  const qint64 reserve = std::min<qint64>(rows, Image.Height());
  for (qint64 k = 0; k < columns && reserve > 0; ++k) {
    r[k].reserve(reserve);
    g[k].reserve(reserve);
    b[k].reserve(reserve);
  }
  for (qint64 y = LRect.Top; y <= LRect.Bottom; ++y) {
    const quint8* p = Image.ScanLine(static_cast<int>(y)) + 3 * qint64(LRect.Left);
    for (qint64 k = 0; k < columns; ++k, p += 3) {
      r[k].push_back(p[2]);
      g[k].push_back(p[1]);
      b[k].push_back(p[0]);
    }
  }
}

void GetItemStdevList(const TMatrix& LMatrix, std::vector<double>& StdevList) {
  StdevList.reserve(StdevList.size() + LMatrix.size());
  for (const TColumnList& column : LMatrix) {
    double LStd = 0.0;
    util::GetStdev(&column, LStd);
    StdevList.push_back(LStd);
  }
}

void GetTateStdevList(const TRect& LRect, const rtl::TBitmap& Image,
                      std::vector<double>& StdevList) {
  const qint64 columns = qint64(LRect.Right) - LRect.Left + 1;
  if (columns <= 0) return;
  const qint64 rows = std::max<qint64>(qint64(LRect.Bottom) - LRect.Top + 1, 0);
  if (rows > 0) Image.ScanLine(LRect.Top);
  if (LRect.Left < 0 || LRect.Right >= Image.Width()) rtl::RaiseRangeError();
  // Every row is looked up first, so that a missing one fails before any work.
  std::vector<const quint8*> red;
  red.reserve(std::min<qint64>(rows, Image.Height()));
  for (qint64 y = LRect.Top; y <= LRect.Bottom; ++y)
    red.push_back(Image.ScanLine(static_cast<int>(y)) + 3 * qint64(LRect.Left) + 2);

  // Byte sums are whole numbers far below 2^53: GetNumAverage's double sum is exact.
  std::vector<quint64> sums(columns, 0);
  for (const quint8* p : red)
    for (qint64 k = 0; k < columns; ++k) sums[k] += p[3 * k];
  const long double n = static_cast<long double>(rows);
  std::vector<double> averages(columns, 0.0);  // an empty column keeps GetStdev's 0
  if (rows > 0)
    for (qint64 k = 0; k < columns; ++k)
      averages[k] = static_cast<double>(static_cast<long double>(sums[k]) / n);

  // GetStdev's expressions, each column's rows top first.
  std::vector<double> sigmas(columns, 0.0);
  for (const quint8* p : red) {
    for (qint64 k = 0; k < columns; ++k) {
      const long double d = p[3 * k] - static_cast<long double>(averages[k]);
      sigmas[k] = static_cast<double>(sigmas[k] + d * d);
    }
  }
  StdevList.reserve(StdevList.size() + columns);
  for (qint64 k = 0; k < columns; ++k)
    StdevList.push_back(
        static_cast<double>(std::sqrt(static_cast<long double>(sigmas[k]) / (n - 1))));
}

void GetBorderList(TBorderList& BorderList, const std::vector<double>& NumList, double BorderLine) {
  bool MaeFlg = false;
  TBorder LBorder;
  const qint32 count = static_cast<qint32>(NumList.size());
  for (qint32 i = 0; i < count; ++i) {
    const double v = NumList[i];
    if (v < BorderLine && !MaeFlg) {
      LBorder.Starting = i;
      MaeFlg = true;
    } else if (v >= BorderLine && MaeFlg) {
      LBorder.Ending = i - 1;
      BorderList.push_back(LBorder);
      MaeFlg = false;
    }
  }
  if (MaeFlg) {
    LBorder.Ending = count - 1;
    BorderList.push_back(LBorder);
  }
}

}  // namespace analysis
