#include "PelkStatistics.h"

#include <cmath>

#include "rtl/errors.h"

namespace util {

// Locals are doubles as the values are stored; every expression is evaluated in
// long double and rounded once when stored.

bool GetNumAverage(const std::vector<qint32>* NumList, double& RAvg) {
  if (NumList == nullptr || NumList->empty()) return false;
  qint32 LSum = 0;
  for (const qint32 v : *NumList) {
    if (__builtin_add_overflow(LSum, v, &LSum)) rtl::RaiseIntOverflow();
  }
  RAvg = static_cast<double>(static_cast<long double>(LSum) /
                             static_cast<long double>(NumList->size()));
  return true;
}

bool GetNumAverage(const std::vector<quint8>* NumList, double& RAvg) {
  if (NumList == nullptr || NumList->empty()) return false;
  double LSum = 0.0;
  for (const quint8 v : *NumList) LSum = static_cast<double>(static_cast<long double>(LSum) + v);
  RAvg = static_cast<double>(static_cast<long double>(LSum) /
                             static_cast<long double>(NumList->size()));
  return true;
}

bool GetStdev(const std::vector<quint8>* NumList, double& RStd) {
  if (NumList == nullptr) return false;
  double LAvg = 0.0;
  GetNumAverage(NumList, LAvg);
  const long double n = static_cast<long double>(NumList->size());
  double LSigma = 0.0;
  for (const quint8 v : *NumList) {
    const long double d = v - static_cast<long double>(LAvg);
    LSigma = static_cast<double>(LSigma + d * d);
  }
  // An empty list divides 0 by -1 (negative zero); one value divides 0 by 0.
  RStd = static_cast<double>(std::sqrt(static_cast<long double>(LSigma) / (n - 1)));
  return true;
}

bool GetSoukanR(const std::vector<qint32>* NumListX, const std::vector<qint32>* NumListY,
                double& RRk) {
  if (NumListX == nullptr || NumListY == nullptr) return false;
  const size_t count = NumListX->size();
  if (count != NumListY->size() || count == 0) return false;
  double LAvgX = 0.0;
  double LAvgY = 0.0;
  GetNumAverage(NumListX, LAvgX);
  GetNumAverage(NumListY, LAvgY);
  double LSumXY = 0.0;
  double LSumX2 = 0.0;
  double LSumY2 = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double SaX = static_cast<double>((*NumListX)[i] - static_cast<long double>(LAvgX));
    const double SaY = static_cast<double>((*NumListY)[i] - static_cast<long double>(LAvgY));
    LSumXY = static_cast<double>(LSumXY + static_cast<long double>(SaX) * SaY);
    LSumX2 = static_cast<double>(LSumX2 + static_cast<long double>(SaX) * SaX);
    LSumY2 = static_cast<double>(LSumY2 + static_cast<long double>(SaY) * SaY);
  }
  // All-equal values give 0 / 0: not-a-number, never greater than anything.
  RRk = static_cast<double>(static_cast<long double>(LSumXY) /
                            std::sqrt(static_cast<long double>(LSumX2) * LSumY2));
  return true;
}

}  // namespace util
