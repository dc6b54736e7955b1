#pragma once
// Column profile of a bitmap and the flat vertical bands (gaps between icons) in it.
#include <QtGlobal>
#include <vector>

#include "rtl/bitmap.h"

namespace analysis {

// All four sides are inclusive pixel coordinates.
struct TRect {
  qint32 Left = 0;
  qint32 Top = 0;
  qint32 Right = 0;
  qint32 Bottom = 0;
};

// One column's values, top row first.
using TColumnList = std::vector<quint8>;
// Column lists, leftmost column first.
using TMatrix = std::vector<TColumnList>;

// A run of consecutive indexes, both ends inclusive.
struct TBorder {
  qint32 Starting = 0;
  qint32 Ending = 0;
  bool operator==(const TBorder&) const = default;
};
using TBorderList = std::vector<TBorder>;

// Appends one column list per column Left..Right to each matrix and fills it with
// that column's red, green or blue values of rows Top..Bottom. Lists already in a
// matrix are left alone. A row outside the bitmap raises
// rtl::EInvalidGraphicOperation, a column outside it rtl::ERangeError.
void GetTateScanList(const TRect& LRect, TMatrix& RMatrix, TMatrix& GMatrix, TMatrix& BMatrix,
                     const rtl::TBitmap& Image);

// Appends the sample deviation of each column list.
void GetItemStdevList(const TMatrix& LMatrix, std::vector<double>& StdevList);

// GetTateScanList's red matrix through GetItemStdevList, bit for bit, without
// the matrices: one pass over the rows sums each column, a second adds up the
// squared deviations in the same order and precision. Raises as
// GetTateScanList does, before appending anything.
void GetTateStdevList(const TRect& LRect, const rtl::TBitmap& Image,
                      std::vector<double>& StdevList);

// Appends one border per run of values strictly below BorderLine. Not-a-number
// neither opens nor closes a run.
void GetBorderList(TBorderList& BorderList, const std::vector<double>& NumList, double BorderLine);

}  // namespace analysis
