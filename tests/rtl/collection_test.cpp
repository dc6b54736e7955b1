/*
 * Tests the typed collection. Add creates entries of the entry class, and each entry knows its
 * index and its collection. An entry deleted directly leaves the list, and Clear or the end of the
 * collection destroys the entries it holds. Any change in membership, or a reported change, gives
 * the collection a new stamp.
 */
#include "rtl/collection.h"

#include <gtest/gtest.h>

#include <functional>

#include "rtl/errors.h"

namespace {

// Counts live probe entries through their constructor and destructor.
int gLiving = 0;

class TProbeItem : public rtl::TCollectionItem {
 public:
  explicit TProbeItem(rtl::TCollection* c) : TCollectionItem(c) { ++gLiving; }
  ~TProbeItem() override { --gLiving; }
};

using TProbeCollection = rtl::TTypedCollection<TProbeItem>;

TEST(Collection, AddAppendsEntriesOfTheEntryClass) {
  TProbeCollection c;
  TProbeItem* a = c.Add();
  TProbeItem* b = c.Add();
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.Items(0), a);
  EXPECT_EQ(c.Items(1), b);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(b->Collection(), &c);
}

TEST(Collection, EntryDestroyedOnItsOwnLeaves) {
  TProbeCollection c;
  TProbeItem* a = c.Add();
  TProbeItem* b = c.Add();
  TProbeItem* d = c.Add();
  // Deleting an entry directly takes it out of the list and moves later entries down: d goes from
  // index 2 to index 1.
  delete b;
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.Items(0), a);
  EXPECT_EQ(c.Items(1), d);
  EXPECT_EQ(d->Index(), 1);
  c.Delete(0);
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(c.Items(0), d);
}

TEST(Collection, DestroyedWithItsCollection) {
  // Reset so that the count reflects only the entries made in this block.
  gLiving = 0;
  {
    TProbeCollection c;
    c.Add();
    c.Add();
    EXPECT_EQ(gLiving, 2);
    c.Clear();
    EXPECT_EQ(gLiving, 0);
    c.Add();
    c.Add();
  }
  // The two entries added after Clear are destroyed together with the collection.
  EXPECT_EQ(gLiving, 0);
}

TEST(Collection, PositionOutsideRaisesTheIndexError) {
  TProbeCollection c;
  c.Add();
  // With one entry, -1, 1 (equal to Count) and 5 all lie outside the list.
  for (int index : {-1, 1, 5}) {
    EXPECT_THROW(c.Items(index), rtl::EListError) << index;
    EXPECT_THROW(c.Delete(index), rtl::EListError) << index;
  }
  // The failed deletes removed nothing.
  EXPECT_EQ(c.Count(), 1);
}

// An entry that comes or goes, or a change an entry reports, stamps the collection anew.
TEST(Collection, EntriesComingAndGoingTakeANewStamp) {
  TProbeCollection empty;  // probe entries cannot be assigned
  const std::function<void(TProbeCollection&)> changes[] = {
      [](TProbeCollection& c) { c.Add(); },
      [](TProbeCollection& c) { delete c.Items(0); },
      [](TProbeCollection& c) { c.Delete(1); },
      [](TProbeCollection& c) { c.Clear(); },
      [&](TProbeCollection& c) { c.Assign(&empty); },
      [](TProbeCollection& c) { c.Changed(); },
  };
  for (const auto& change : changes) {
    TProbeCollection c;
    c.Add();
    c.Add();
    // Reading an entry's Index must leave the stamp as it is, so the change alone can explain a
    // new stamp.
    const quint64 before = c.Stamp();
    EXPECT_EQ(c.Items(1)->Index(), 1);
    EXPECT_EQ(c.Stamp(), before);
    change(c);
    EXPECT_NE(c.Stamp(), before);
  }
}

}  // namespace
