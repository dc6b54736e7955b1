/*
 * Tests the util statistics routines: the mean, the sample standard deviation, the correlation
 * coefficient, and the split-term form of that coefficient along with its estimate. Each output
 * double starts at the sentinel kUntouched, so a test can check that a failing call leaves it
 * unwritten. Most cases are tables of lists with expected results. The second group recomputes the
 * coefficient locally and requires the library's two paths to match it bit for bit over generated
 * lists. It also requires the estimate to stay within kSoukanSlack / 1e4 of the exact value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rtl/errors.h"
#include "util/PelkStatistics.h"

namespace {

using util::GetNumAverage;
using util::GetSoukanR;
using util::GetStdev;
using Ints = std::vector<qint32>;
using Bytes = std::vector<quint8>;

// Equal to -493/4, so it is exact in binary and EXPECT_EQ against it never suffers rounding.
constexpr double kUntouched = -123.25;

TEST(GetNumAverage, IntegerMeans) {
  const struct {
    Ints list;
    double mean;
  } table[] = {{{1, 2}, 1.5}, {{7}, 7.0}, {{-3, 3, 6}, 2.0}, {{1, 1, 2}, 4.0 / 3.0}};
  for (const auto& row : table) {
    double avg = kUntouched;
    EXPECT_TRUE(GetNumAverage(&row.list, avg));
    EXPECT_DOUBLE_EQ(avg, row.mean);
  }
}

TEST(GetNumAverage, ByteMeans) {
  const struct {
    Bytes list;
    double mean;
  } table[] = {{{255, 255, 0}, 170.0}, {{0}, 0.0}, {{1, 2}, 1.5}};
  for (const auto& row : table) {
    double avg = kUntouched;
    EXPECT_TRUE(GetNumAverage(&row.list, avg));
    EXPECT_DOUBLE_EQ(avg, row.mean);
  }
}

TEST(GetNumAverage, AbsentOrEmptyListLeavesResult) {
  const Ints noInts;
  const Bytes noBytes;
  double avg = kUntouched;
  EXPECT_FALSE(GetNumAverage(static_cast<const Ints*>(nullptr), avg));
  EXPECT_FALSE(GetNumAverage(static_cast<const Bytes*>(nullptr), avg));
  EXPECT_FALSE(GetNumAverage(&noInts, avg));
  EXPECT_FALSE(GetNumAverage(&noBytes, avg));
  // A single check after all four calls proves that none of them wrote avg.
  EXPECT_EQ(avg, kUntouched);
}

TEST(GetNumAverage, IntegerSumOverflowRaises) {
  // max + 1 and min - 1 each overflow a qint32 sum.
  const Ints up{std::numeric_limits<qint32>::max(), 1};
  const Ints down{std::numeric_limits<qint32>::min(), -1};
  double avg = kUntouched;
  EXPECT_THROW(GetNumAverage(&up, avg), rtl::EIntOverflow);
  EXPECT_THROW(GetNumAverage(&down, avg), rtl::EIntOverflow);
  // A sum that only passes through the limit temporarily must not fail either way round.
  const Ints back{std::numeric_limits<qint32>::max(), -1, 1};
  EXPECT_TRUE(GetNumAverage(&back, avg));
}

TEST(GetStdev, SampleDeviation) {
  const struct {
    Bytes list;
    double stdev;
  } table[] = {{{1, 2, 3}, 1.0},
               {{2, 4, 4, 4, 5, 5, 7, 9}, std::sqrt(32.0 / 7.0)},
               {{0, 255}, std::sqrt(255.0 * 255.0 / 2.0)},
               {{9, 9, 9, 9}, 0.0}};
  for (const auto& row : table) {
    double sd = kUntouched;
    EXPECT_TRUE(GetStdev(&row.list, sd));
    EXPECT_DOUBLE_EQ(sd, row.stdev);
  }
}

TEST(GetStdev, DegenerateLists) {
  const Bytes one{7};
  const Bytes none;
  double sd = kUntouched;
  EXPECT_TRUE(GetStdev(&one, sd));
  // With one value the variance is 0 / 0.
  EXPECT_TRUE(std::isnan(sd));
  sd = kUntouched;
  EXPECT_TRUE(GetStdev(&none, sd));
  // Unlike GetNumAverage, an empty list is accepted. EXPECT_EQ treats -0 and +0 as equal, so the
  // signbit check tells them apart.
  EXPECT_EQ(sd, 0.0);
  EXPECT_TRUE(std::signbit(sd));  // 0 / -1
  sd = kUntouched;
  EXPECT_FALSE(GetStdev(nullptr, sd));
  EXPECT_EQ(sd, kUntouched);
}

TEST(GetSoukanR, Coefficients) {
  const struct {
    Ints x, y;
    double r;
  } table[] = {{{1, 2, 3}, {2, 4, 6}, 1.0},
               {{1, 2, 3}, {3, 2, 1}, -1.0},
               {{1, 2, 3, 4}, {1, 3, 2, 4}, 0.8},
               {{1, 2, 3, 4}, {4, 1, 1, 4}, 0.0}};
  for (const auto& row : table) {
    double r = kUntouched;
    double back = kUntouched;
    EXPECT_TRUE(GetSoukanR(&row.x, &row.y, r));
    EXPECT_TRUE(GetSoukanR(&row.y, &row.x, back));
    EXPECT_DOUBLE_EQ(r, row.r);
    // Swapping the arguments must give an identical result, not merely a close one.
    EXPECT_EQ(r, back);
  }
}

TEST(GetSoukanR, ScaledListCorrelatesExactlyOne) {
  // Long lists of pixel-sum size: doubling one must give exactly 1, not 0.9999....
  Ints x;
  quint32 seed = 12345;
  for (int i = 0; i < 27; ++i) {
    seed = seed * 1103515245u + 12345u;
    x.push_back(static_cast<qint32>((seed >> 8) % 70126));
  }
  Ints doubled;
  for (const qint32 v : x) doubled.push_back(2 * v);
  double r = kUntouched;
  ASSERT_TRUE(GetSoukanR(&x, &doubled, r));
  EXPECT_EQ(r, 1.0);
  ASSERT_TRUE(GetSoukanR(&x, &x, r));
  EXPECT_EQ(r, 1.0);
}

TEST(GetSoukanR, RefusesMismatchedOrEmptyLists) {
  const Ints a(27, 1), b(26, 1), none;
  const struct {
    const Ints* x;
    const Ints* y;
  } table[] = {{&a, &b}, {&b, &a}, {&none, &none}, {nullptr, &a}, {&a, nullptr}};
  for (const auto& row : table) {
    double r = kUntouched;
    EXPECT_FALSE(GetSoukanR(row.x, row.y, r));
    EXPECT_EQ(r, kUntouched);
  }
}

TEST(GetSoukanR, ConstantListGivesNotANumber) {
  const Ints flat{5, 5, 5}, rising{1, 2, 3};
  double r = kUntouched;
  ASSERT_TRUE(GetSoukanR(&flat, &rising, r));
  EXPECT_TRUE(std::isnan(r));
  // NaN compares false both ways, so a sign test on r sees neither a positive nor a negative
  // correlation.
  EXPECT_FALSE(r > 0.0);
  EXPECT_FALSE(r < 0.0);
  ASSERT_TRUE(GetSoukanR(&rising, &flat, r));
  EXPECT_TRUE(std::isnan(r));
}

}  // namespace

namespace {

// The coefficient computed straight from the two lists, the way the terms split it.
double DirectSoukanR(const Ints& x, const Ints& y) {
  double ax = 0.0, ay = 0.0;
  GetNumAverage(&x, ax);
  GetNumAverage(&y, ay);
  double sxy = 0.0, sx2 = 0.0, sy2 = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    // Each difference, product and sum is formed in long double and then rounded to double at
    // every step. A different rounding order changes the last bits and breaks the bit-for-bit test
    // below.
    const double dx = static_cast<double>(x[i] - static_cast<long double>(ax));
    const double dy = static_cast<double>(y[i] - static_cast<long double>(ay));
    sxy = static_cast<double>(sxy + static_cast<long double>(dx) * dy);
    sx2 = static_cast<double>(sx2 + static_cast<long double>(dx) * dx);
    sy2 = static_cast<double>(sy2 + static_cast<long double>(dy) * dy);
  }
  return static_cast<double>(static_cast<long double>(sxy) /
                             std::sqrt(static_cast<long double>(sx2) * sy2));
}

// Lists of pixel sums, of wild values, nearly equal ones and constant ones.
std::vector<Ints> SampleLists() {
  std::vector<Ints> lists;
  quint32 seed = 7;
  // A fixed seed makes the lists the same on every run.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  // Seven lengths times four ranges give 28 lists.
  for (int n : {27, 27, 27, 27, 10, 3, 31}) {
    for (const qint32 range : {70126, 2, 1000000, 40000000}) {
      Ints list;
      // Subtracting range / 3 brings in negative values. For range 2 that term is 0, so values are
      // only 0 or 1.
      for (int i = 0; i < n; ++i) list.push_back(static_cast<qint32>(next() % range) - range / 3);
      lists.push_back(list);
    }
  }
  // A constant list makes any coefficient with it NaN.
  lists.push_back(Ints(27, 9));
  Ints base = lists[0];
  // A copy shifted by one, nearly equal to the first list.
  for (qint32& v : base) v += 1;  // nearly the first list
  lists.push_back(base);
  return lists;
}

TEST(SoukanTerms, GiveTheDirectCoefficientBitForBit) {
  const std::vector<Ints> lists = SampleLists();
  int compared = 0;
  for (const Ints& x : lists) {
    for (const Ints& y : lists) {
      if (x.size() != y.size()) continue;
      double r = kUntouched;
      ASSERT_TRUE(GetSoukanR(&x, &y, r));
      const double direct = DirectSoukanR(x, y);
      util::TSoukanTerms tx, ty;
      ASSERT_TRUE(util::GetSoukanTerms(x, tx));
      ASSERT_TRUE(util::GetSoukanTerms(y, ty));
      const double split = util::SoukanR(tx, ty);
      // NaN never equals NaN, so NaN results are matched with isnan instead of EXPECT_EQ.
      if (std::isnan(direct)) {
        EXPECT_TRUE(std::isnan(r) && std::isnan(split));
      } else {
        EXPECT_EQ(r, direct);
        EXPECT_EQ(split, direct);
      }
      ++compared;
    }
  }
  // There are 18 lists of length 27 and three groups of 4 other lists, so 324 + 48 = 372 pairs get
  // compared.
  EXPECT_GT(compared, 100);
}

TEST(SoukanEstimate, StaysFarInsideTheSlack) {
  const std::vector<Ints> lists = SampleLists();
  for (const Ints& x : lists) {
    for (const Ints& y : lists) {
      if (x.size() != y.size()) continue;
      util::TSoukanTerms tx, ty;
      util::GetSoukanTerms(x, tx);
      util::GetSoukanTerms(y, ty);
      const double exact = util::SoukanR(tx, ty);
      const double estimate = util::SoukanEstimate(tx, ty);
      // Both results must be NaN, or neither.
      EXPECT_EQ(std::isnan(exact), std::isnan(estimate));
      if (!std::isnan(exact)) {
        EXPECT_LE(std::fabs(exact - estimate), util::kSoukanSlack / 1e4);
      }
    }
  }
}

TEST(SoukanTerms, EmptyListGivesNoneAndOverflowRaises) {
  util::TSoukanTerms terms;
  EXPECT_FALSE(util::GetSoukanTerms(Ints{}, terms));
  // The terms sum overflows just as GetNumAverage's does.
  EXPECT_THROW(util::GetSoukanTerms(Ints{std::numeric_limits<qint32>::max(), 1}, terms),
               rtl::EIntOverflow);
}

}  // namespace
