#include "PelkGazou.h"

#include <algorithm>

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
