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
  EXPECT_EQ(avg, kUntouched);
}

TEST(GetNumAverage, IntegerSumOverflowRaises) {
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
  EXPECT_TRUE(std::isnan(sd));
  sd = kUntouched;
  EXPECT_TRUE(GetStdev(&none, sd));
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
  EXPECT_FALSE(r > 0.0);
  EXPECT_FALSE(r < 0.0);
  ASSERT_TRUE(GetSoukanR(&rising, &flat, r));
  EXPECT_TRUE(std::isnan(r));
}

}  // namespace
