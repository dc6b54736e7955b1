/*
 * Typed tests run the same checks on the integer, byte, double and object-pointer lists. The
 * checks cover zero-based Add, Insert, Delete, Put, IndexOf and Clear, and index checks that throw
 * EListError with the bad index in the message while leaving the list unchanged. Two further tests
 * show that TObjectList neither deletes the objects it holds nor stops a caller from storing other
 * lists in it.
 */
#include "rtl/lists.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <type_traits>

#include "rtl/errors.h"

namespace {

// Gives the object-list samples fixed, distinct addresses.
rtl::TObject gObjects[4];

// Three distinct values of each element type, extremes included.
template <class L>
struct Samples;
template <>
struct Samples<rtl::TIntegerList> {
  static std::array<qint32, 3> Get() {
    return {std::numeric_limits<qint32>::min(), 0, std::numeric_limits<qint32>::max()};
  }
};
template <>
struct Samples<rtl::TByteList> {
  static std::array<quint8, 3> Get() { return {0, 128, 255}; }
};
template <>
struct Samples<rtl::TDoubleList> {
  static std::array<double, 3> Get() { return {-1.5, 0.0, 1e300}; }
};
template <>
struct Samples<rtl::TObjectList> {
  // nullptr is one of the three samples, so a null pointer must be stored and found like any other
  // value.
  static std::array<rtl::TObject*, 3> Get() { return {&gObjects[0], nullptr, &gObjects[2]}; }
};

template <class L>
class Lists : public testing::Test {};
using ListTypes =
    testing::Types<rtl::TIntegerList, rtl::TByteList, rtl::TDoubleList, rtl::TObjectList>;
TYPED_TEST_SUITE(Lists, ListTypes);

// Trace: Add a gives 0 and Add c gives 1. Insert(1, b) makes a b c, and Insert(3, a) at index
// Count appends, making a b c a. Delete(0) leaves b c a, and Put(2, b) leaves b c b.
TYPED_TEST(Lists, OrderedFromZero) {
  const auto [a, b, c] = Samples<TypeParam>::Get();
  TypeParam list;
  EXPECT_EQ(list.Add(a), 0);
  EXPECT_EQ(list.Add(c), 1);
  list.Insert(1, b);
  list.Insert(3, a);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Items(0), a);
  EXPECT_EQ(list[1], b);
  EXPECT_EQ(list.Items(2), c);
  EXPECT_EQ(list.IndexOf(c), 2);
  list.Delete(0);
  list.Put(2, b);
  EXPECT_EQ(list.Values(), (std::vector<std::remove_const_t<decltype(a)>>{b, c, b}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.IndexOf(a), -1);
}

TYPED_TEST(Lists, IndexOutsideRaisesTheIndexError) {
  const auto [a, b, c] = Samples<TypeParam>::Get();
  TypeParam list;
  list.Add(a);
  list.Add(b);
  EXPECT_THROW(list.Items(-1), rtl::EListError);
  // Index 2 equals Count, which reading rejects even though Insert accepts it.
  EXPECT_THROW(list.Items(2), rtl::EListError);
  EXPECT_THROW(list.Put(2, c), rtl::EListError);
  EXPECT_THROW(list.Delete(-1), rtl::EListError);
  EXPECT_THROW(list.Insert(3, c), rtl::EListError);
  try {
    list.Items(7);
    ADD_FAILURE();
  } catch (const rtl::EListError& e) {
    // The message ends with the requested index in parentheses.
    EXPECT_EQ(e.Message(), QStringLiteral("リストのインデックスが範囲を超えています (7)"));
  }
  EXPECT_EQ(list.Values(), (std::vector<std::remove_const_t<decltype(a)>>{a, b}));
}

// TProbe's destructor sets the flag. Neither Delete nor destroying the list may run it.
TEST(ObjectList, DoesNotOwnItsObjects) {
  struct TProbe : rtl::TObject {
    explicit TProbe(bool* gone) : FGone(gone) {}
    ~TProbe() override { *FGone = true; }
    bool* FGone;
  };
  bool gone = false;
  TProbe probe(&gone);
  {
    rtl::TObjectList list;
    list.Add(&probe);
    list.Delete(0);
    list.Add(&probe);
  }
  EXPECT_FALSE(gone);
}

TEST(ObjectList, HoldsOtherLists) {
  // A matrix: an object list of byte lists that the caller releases.
  rtl::TObjectList matrix;
  // The list only stores the pointers, so the loop at the end deletes each byte list itself.
  for (int k = 0; k < 3; ++k) matrix.Add(new rtl::TByteList);
  // Items come back as TObject*, so they are cast to reach TByteList members.
  static_cast<rtl::TByteList*>(matrix[1])->Add(9);
  EXPECT_EQ(dynamic_cast<rtl::TByteList*>(matrix[1])->Items(0), 9);
  for (int k = 0; k < matrix.Count(); ++k) delete matrix[k];
}

}  // namespace
