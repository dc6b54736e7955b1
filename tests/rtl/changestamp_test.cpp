/*
 * Checks NewChangeStamp across threads. Three threads each take (1 << 20) + 100 stamps, 1,048,676,
 * which runs past the end of a block. Each thread's stamps must rise, and all of them together
 * with one more taken afterwards must hold no duplicate and no zero.
 */
#include "rtl/changestamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Threads take stamps side by side, past the end of a block: none repeats.
TEST(ChangeStamp, NeverRepeatsAcrossThreads) {
  constexpr int kPerThread = (1 << 20) + 100;
  std::vector<std::vector<quint64>> taken(3);
  std::vector<std::thread> threads;
  for (auto& stamps : taken)
    threads.emplace_back([&stamps] {
      stamps.reserve(kPerThread);
      for (int i = 0; i < kPerThread; ++i) stamps.push_back(rtl::NewChangeStamp());
    });
  for (std::thread& thread : threads) thread.join();
  std::vector<quint64> all;
  for (const auto& stamps : taken) {
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
    all.insert(all.end(), stamps.begin(), stamps.end());
  }
  all.push_back(rtl::NewChangeStamp());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_NE(all.front(), 0u);
}

}  // namespace
