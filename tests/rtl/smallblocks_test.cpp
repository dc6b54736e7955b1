/*
 * Checks that short TStringList and TTypedCollection contents share small blocks, using
 * rtl::detail::LiveSmallBlocks to count them. Blocks must be released when their last user goes,
 * even on another thread and in any order. Lists that grow or are copied must keep their lines, a
 * three-line list must take no block, and lists made while a thread shuts down must still work.
 * Most counts are taken around work done on a new std::thread and compared with the count before
 * it, and the tests that depend on blocks skip when rtl::detail::kUseBlocks is false.
 */
#include "rtl/smallblocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "rtl/collection.h"
#include "rtl/strings.h"

namespace {

using Lists = std::vector<std::unique_ptr<rtl::TStringList>>;

// Lists of one or two lines each, many blocks' worth.
Lists MakeLists(int count) {
  // Even i gives a list with one line, "i". Odd i adds "second" as a second line, which
  // ExpectLines then checks.
  Lists lists;
  for (int i = 0; i < count; ++i) {
    auto list = std::make_unique<rtl::TStringList>();
    list->Add(QString::number(i));
    if (i % 2) list->Add(QStringLiteral("second"));
    lists.push_back(std::move(list));
  }
  return lists;
}

void ExpectLines(const Lists& lists) {
  for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
    ASSERT_EQ(lists[i]->Count(), i % 2 ? 2 : 1) << i;
    EXPECT_EQ(lists[i]->Get(0), QString::number(i));
  }
}

TEST(SmallBlocks, ShortListsShareBlocksThatGoWithTheirLastList) {
  if (!rtl::detail::kUseBlocks) GTEST_SKIP() << "no shared blocks on this system";
  std::size_t before = 0;
  Lists lists;
  // The lists are made on a worker thread but destroyed later on this thread.
  std::thread([&] {
    before = rtl::detail::LiveSmallBlocks();
    lists = MakeLists(2000);
  }).join();
  // 2,000 lists of 32 or 64 bytes: a few dozen blocks, not one allocation each.
  EXPECT_GT(rtl::detail::LiveSmallBlocks(), before + 10);
  // The upper bound rules out one block per list, and the lower bound rules out no blocks at all.
  EXPECT_LT(rtl::detail::LiveSmallBlocks(), before + 100);
  ExpectLines(lists);
  // Released out of order, on another thread than the one that made them.
  for (std::size_t i = 0; i < lists.size(); i += 2) lists[i].reset();
  for (std::size_t i = lists.size(); i-- > 0;) lists[i].reset();
  // A return to the starting count means every block, including the worker's partly filled one,
  // was given back.
  EXPECT_EQ(rtl::detail::LiveSmallBlocks(), before);
}

// This test runs whether or not blocks are in use, because it only checks contents.
TEST(SmallBlocks, ListsKeepTheirLinesWhenTheyGrowOrChange) {
  Lists lists = MakeLists(300);
  lists[3]->Add(QStringLiteral("third"));  // out of the block
  lists[4]->Put(0, QStringLiteral("changed"));
  lists[5]->Delete(0);
  rtl::TStringList copy;
  // The copy must keep its lines after the source list, and so its block, is destroyed.
  copy.Assign(lists[7].get());
  lists[7].reset();
  EXPECT_EQ(lists[3]->Count(), 3);
  EXPECT_EQ(lists[3]->Get(2), QStringLiteral("third"));
  EXPECT_EQ(lists[4]->Get(0), QStringLiteral("changed"));
  // List 5 started as "5" and "second", so after deleting index 0 "second" is first.
  EXPECT_EQ(lists[5]->Get(0), QStringLiteral("second"));
  EXPECT_EQ(copy.Get(0), QStringLiteral("7"));
  EXPECT_EQ(copy.Get(1), QStringLiteral("second"));
  EXPECT_EQ(lists[299]->Get(0), QStringLiteral("299"));
}

// Three lines are more than a block holds, so the count must not move.
TEST(SmallBlocks, LongListsTakeNoBlock) {
  std::thread([] {
    const std::size_t before = rtl::detail::LiveSmallBlocks();
    std::vector<QString> lines(3, QStringLiteral("x"));
    rtl::TStringList list;
    list.SetLines(lines);
    EXPECT_EQ(rtl::detail::LiveSmallBlocks(), before);
    EXPECT_EQ(list.Count(), 3);
  }).join();
}

TEST(SmallBlocks, SmallCollectionsListTheirEntriesInBlocks) {
  if (!rtl::detail::kUseBlocks) GTEST_SKIP() << "no shared blocks on this system";
  std::thread([] {
    const std::size_t before = rtl::detail::LiveSmallBlocks();
    std::vector<std::unique_ptr<rtl::TTypedCollection<rtl::TCollectionItem>>> collections;
    for (int i = 0; i < 500; ++i) {
      collections.push_back(std::make_unique<rtl::TTypedCollection<rtl::TCollectionItem>>());
      // i % 10 gives from 1 to 10 items per collection.
      for (int k = 0; k <= i % 10; ++k) collections.back()->Add();  // 9 and 10 grow out
    }
    EXPECT_GT(rtl::detail::LiveSmallBlocks(), before + 3);
    for (int i = 0; i < 500; ++i) {
      ASSERT_EQ(collections[i]->Count(), i % 10 + 1);
      // Each collection's last item must report its own position as Index.
      EXPECT_EQ(collections[i]->Items(i % 10)->Index(), i % 10);
    }
    collections.clear();
    // Only the block being filled is left.
    EXPECT_LE(rtl::detail::LiveSmallBlocks(), before + 1);
  }).join();
}

// A list made while the thread's objects are being destroyed still works.
struct TMakesAListAtItsEnd {
  // Set by the test so the destructor can report whether the late list held its line.
  bool* Done = nullptr;
  ~TMakesAListAtItsEnd() {
    rtl::TStringList list;
    list.Add(QStringLiteral("late"));
    *Done = list.Get(0) == QStringLiteral("late");
  }
};

// The thread_local object is built on first use, before the lists, so it is destroyed when the
// thread exits, after the lambda's locals.
TEST(SmallBlocks, ListsMadeAsTheThreadEnds) {
  if (!rtl::detail::kUseBlocks) GTEST_SKIP() << "no shared blocks on this system";
  const std::size_t before = rtl::detail::LiveSmallBlocks();
  bool done = false;
  std::thread([&] {
    // Made first, destroyed last: after the thread gave its block back.
    thread_local TMakesAListAtItsEnd late;
    late.Done = &done;
    Lists lists = MakeLists(10);
  }).join();
  EXPECT_TRUE(done);
  // A block taken during thread teardown must also be released by the time the thread has ended.
  EXPECT_EQ(rtl::detail::LiveSmallBlocks(), before);
}

}  // namespace
