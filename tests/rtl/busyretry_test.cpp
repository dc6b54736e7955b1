// A rename over a file that another program holds open for a moment is tried again.
#include "rtl/busyretry.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBusy = 32;  // stands for a sharing violation
constexpr int kOther = 5;

struct RetryCase {
  const char* label;
  std::vector<int> results;  // what the attempts return, in turn (the last one repeats)
  int expected;
  int attempts;  // how many attempts ran
};

class BusyRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(BusyRetry, TriesAgainOnlyWhileBusyAndAtMostTheGivenTimes) {
  const RetryCase& c = GetParam();
  int attempts = 0, pauses = 0;
  const int result = rtl::RetryWhileBusy(
      [&] {
        const int r = c.results[std::min<size_t>(attempts, c.results.size() - 1)];
        ++attempts;
        return r;
      },
      [](int error) { return error == kBusy; }, [&] { ++pauses; }, 4);
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(attempts, c.attempts);
  EXPECT_EQ(pauses, c.attempts - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusyRetry,
    ::testing::Values(RetryCase{"succeeds at once", {0}, 0, 1},
                      RetryCase{"busy three times then free", {kBusy, kBusy, kBusy, 0}, 0, 4},
                      RetryCase{"busy for longer than the tries", {kBusy}, kBusy, 4},
                      RetryCase{"another error is not retried", {kOther, 0}, kOther, 1},
                      RetryCase{"busy then another error", {kBusy, kOther, 0}, kOther, 2}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.label; *p; ++p) name += std::isalnum(*p) ? *p : '_';
      return name;
    });

TEST(BusyRetry, DefaultWaitsAboutASecond) {
  int attempts = 0, pauses = 0;
  rtl::RetryWhileBusy([&] { return ++attempts, kBusy; }, [](int) { return true; },
                      [&] { ++pauses; });
  EXPECT_EQ(attempts, rtl::kBusyAttempts);
  const int waitedMs = pauses * rtl::kBusyPauseMs;
  EXPECT_GE(waitedMs, 800);
  EXPECT_LE(waitedMs, 1500);
}

}  // namespace
