#include "rtl/sharedbytes.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedSlice, SharesTheOwnersBlockUntilEitherSideWrites) {
  QByteArray owner("0123456789abcdef");
  const QByteArrayView part(owner.constData() + 4, 6);
  QByteArray slice = rtl::SharedSlice(owner, part);
  EXPECT_EQ(slice, QByteArray("456789"));
  EXPECT_EQ(slice.constData(), owner.constData() + 4);

  owner[4] = 'X';  // the owner writes: it gets a block of its own
  EXPECT_EQ(slice, QByteArray("456789"));
  owner = QByteArray();  // the slice keeps the old block alive
  EXPECT_EQ(slice, QByteArray("456789"));
  slice.append("!");  // now the only holder of the block: the bytes after it are its own
  EXPECT_EQ(slice, QByteArray("456789!"));
}

TEST(SharedSlice, CopiesWhatTheOwnerDoesNotHold) {
  static const char raw[] = "raw bytes";
  const QByteArray unowned = QByteArray::fromRawData(raw, 9);
  const QByteArray fromRaw = rtl::SharedSlice(unowned, QByteArrayView(raw, 3));
  EXPECT_EQ(fromRaw, QByteArray("raw"));
  EXPECT_NE(fromRaw.constData(), raw);

  const QByteArray owner("owner");
  const QByteArray outside = rtl::SharedSlice(owner, QByteArrayView(raw, 3));
  EXPECT_EQ(outside, QByteArray("raw"));
  EXPECT_TRUE(rtl::SharedSlice(owner, QByteArrayView()).isEmpty());
}

}  // namespace
