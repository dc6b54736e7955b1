/*
 * Computes means, sample deviations and Pearson correlations of integer lists, storing each
 * intermediate as a double. It widens each expression to long double before that rounding.
 * GetSoukanR builds a TSoukanTerms for each list with GetSoukanTerms and combines them with
 * SoukanR. Callers correlating one list with many can build the terms once and screen pairs with
 * the faster SoukanEstimate before calling SoukanR.
 */
#include "PelkStatistics.h"

#include <cmath>

#include "rtl/errors.h"

namespace util {

// Locals are doubles as the values are stored; every expression is evaluated in
// long double and rounded once when stored.

bool GetNumAverage(const std::vector<qint32>* NumList, double& RAvg) {
  if (NumList == nullptr || NumList->empty()) return false;
  // The sum is kept in 32 bits and checked at every addition, so an overflow raises instead of
  // wrapping silently.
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
  // Bytes cannot overflow a double sum at any practical length, so this overload has no overflow
  // check.
  for (const quint8 v : *NumList) LSum = static_cast<double>(static_cast<long double>(LSum) + v);
  RAvg = static_cast<double>(static_cast<long double>(LSum) /
                             static_cast<long double>(NumList->size()));
  return true;
}

bool GetStdev(const std::vector<quint8>* NumList, double& RStd) {
  if (NumList == nullptr) return false;
  double LAvg = 0.0;
  // Its result is ignored: for an empty list LAvg stays 0, the loop adds nothing, and the division
  // below runs with n - 1 = -1.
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

bool GetSoukanTerms(const std::vector<qint32>& NumList, TSoukanTerms& RTerms) {
  double LAvg = 0.0;
  if (!GetNumAverage(&NumList, LAvg)) return false;
  RTerms.Sa.resize(NumList.size());
  double LSum2 = 0.0;
  for (size_t i = 0; i < NumList.size(); ++i) {
    // Each deviation is rounded to double once and stored, so SoukanR and SoukanEstimate both work
    // from the same stored values.
    const double Sa = static_cast<double>(NumList[i] - static_cast<long double>(LAvg));
    RTerms.Sa[i] = Sa;
    LSum2 = static_cast<double>(LSum2 + static_cast<long double>(Sa) * Sa);
  }
  RTerms.SumSq = LSum2;
  RTerms.Norm = std::sqrt(LSum2);
  return true;
}

double SoukanR(const TSoukanTerms& x, const TSoukanTerms& y) {
  double LSumXY = 0.0;
  // Iterates over x's count only; both lists must have the same number of values.
  for (size_t i = 0; i < x.Sa.size(); ++i)
    LSumXY = static_cast<double>(LSumXY + static_cast<long double>(x.Sa[i]) * y.Sa[i]);
  // All-equal values give 0 / 0: not-a-number, never greater than anything.
  return static_cast<double>(static_cast<long double>(LSumXY) /
                             std::sqrt(static_cast<long double>(x.SumSq) * y.SumSq));
}

double SoukanEstimate(const TSoukanTerms& x, const TSoukanTerms& y) {
  // Four independent sums in plain double precision keep the processor busy.
  const size_t n = x.Sa.size();
  const double* a = x.Sa.data();
  const double* b = y.Sa.data();
  // Four separate accumulators break the dependency between additions. The total is summed in a
  // different order from SoukanR's, which is why the two results may differ within kSoukanSlack.
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  // Handles the remainder of a count that is not a multiple of four. For example, n = 10 runs the
  // main loop twice and this loop for indices 8 and 9.
  for (; i < n; ++i) s0 += a[i] * b[i];
  return ((s0 + s1) + (s2 + s3)) / (x.Norm * y.Norm);
}

bool GetSoukanR(const std::vector<qint32>* NumListX, const std::vector<qint32>* NumListY,
                double& RRk) {
  if (NumListX == nullptr || NumListY == nullptr) return false;
  const size_t count = NumListX->size();
  // Only a non-zero count is accepted, so the ignored GetSoukanTerms results below are always
  // true.
  if (count != NumListY->size() || count == 0) return false;
  TSoukanTerms x, y;
  GetSoukanTerms(*NumListX, x);
  GetSoukanTerms(*NumListY, y);
  RRk = SoukanR(x, y);
  return true;
}

}  // namespace util
