#pragma once
// Mean, sample standard deviation and correlation of short lists of whole numbers.
// Each returns false, leaving the result as passed in, when the list cannot give one.
// Degenerate data gives IEEE special values instead (0/0 is not-a-number), with true.
#include <QtGlobal>
#include <vector>

namespace util {

// False when NumList is null or empty. The sum is a 32-bit integer: overflow
// raises rtl::EIntOverflow.
bool GetNumAverage(const std::vector<qint32>* NumList, double& RAvg);
// False when NumList is null or empty.
bool GetNumAverage(const std::vector<quint8>* NumList, double& RAvg);
// Sample deviation (divisor n - 1). False only when NumList is null: one value
// gives not-a-number, no value gives 0.
bool GetStdev(const std::vector<quint8>* NumList, double& RStd);
// Pearson's coefficient. False when a list is null, the counts differ or are 0;
// a list whose values are all equal gives not-a-number.
bool GetSoukanR(const std::vector<qint32>* NumListX, const std::vector<qint32>* NumListY,
                double& RRk);

// One list's share of GetSoukanR, for a list correlated with many others.
struct TSoukanTerms {
  std::vector<double> Sa;  // each value's deviation from the mean
  double SumSq = 0.0;      // the sum of the squared deviations
  double Norm = 0.0;       // its square root, for SoukanEstimate
};
// False when the list is empty. The sum is a 32-bit integer: overflow raises
// rtl::EIntOverflow, as GetNumAverage does.
bool GetSoukanTerms(const std::vector<qint32>& NumList, TSoukanTerms& RTerms);
// GetSoukanR's coefficient, bit for bit, from the terms of two lists of the same
// non-zero count.
double SoukanR(const TSoukanTerms& x, const TSoukanTerms& y);
// SoukanR within kSoukanSlack, several times faster: a coefficient that cannot
// exceed a bound is recognised without the extended-precision sum.
double SoukanEstimate(const TSoukanTerms& x, const TSoukanTerms& y);
// The estimate and the coefficient both lie within 60 units in the last place
// of the true value (by the Cauchy-Schwarz inequality); this is far beyond that.
inline constexpr double kSoukanSlack = 1e-9;

}  // namespace util
