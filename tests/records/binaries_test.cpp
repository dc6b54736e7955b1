/*
 * Tests the named binaries a TRefItem keeps: storing by name replaces an entry in place or appends
 * one, fetching writes into a stream at its position and restores it, the Binaries list view
 * inserts, clears and deletes entries, and images and plain texts go in as bytes. Each test uses
 * its own unowned item, and Stored reads a binary back into a fresh memory stream.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "records/Book.h"
#include "rtl/errors.h"

using namespace records;

namespace {

// Empty bytes when the name is absent or its entry holds no stream.
QByteArray Stored(const TRefItem& item, const QString& name) {
  rtl::TMemoryStream out;
  item.GetRichTextByName(name, out);
  return out.Bytes();
}

}  // namespace

TEST(NamedBinaries, StoreReplacesInPlaceOrAppends) {
  TRefItem item(nullptr);
  rtl::TMemoryStream other(QByteArray("o"));
  item.AddBinary("Other", &other);
  rtl::TMemoryStream hundred(QByteArray(100, 'h'));
  item.SetRichTextByName("PartyImage", hundred, QString());
  EXPECT_EQ(hundred.Position(), 100);  // append branch ends at the end
  rtl::TMemoryStream sixty(QByteArray(60, 's'));
  item.AddBinary("Later", &other);
  // Later is added after PartyImage, so the replaced entry must keep index 1 of 3.
  item.SetRichTextByName("PartyImage", sixty, QString());
  EXPECT_EQ(sixty.Position(), 0);  // replace branch rewinds
  ASSERT_EQ(item.Binaries()->Count(), 3);
  EXPECT_EQ(item.Binaries()->Get(1), "PartyImage");
  EXPECT_EQ(Stored(item, "PartyImage"), QByteArray(60, 's'));
  // Storing with an empty text adds no named text.
  EXPECT_TRUE(item.Documents()->Count() == 0);
}

TEST(NamedBinaries, StoreWithTextSetsTheNamedTextToo) {
  TRefItem item(nullptr);
  rtl::TMemoryStream bytes(QByteArray("xy"));
  item.SetRichTextByName("Note", bytes, "hello");
  EXPECT_EQ(item.GetStringByName("Note"), "hello");
  item.SetRichTextByName("Note", bytes, "");
  // An empty text leaves the earlier one as it was.
  EXPECT_EQ(item.GetStringByName("Note"), "hello");
}

TEST(NamedBinaries, FetchWritesAtThePositionAndRestoresIt) {
  TRefItem item(nullptr);
  rtl::TMemoryStream bytes(QByteArray("ABCDE"));
  item.SetRichTextByName("PartyImage", bytes, QString());
  rtl::TMemoryStream target(QByteArray(12, '.'));
  target.SetPosition(10);
  item.GetRichTextByName("PartyImage", target);
  EXPECT_EQ(target.Position(), 10);
  // Written at position 10 over a 12-byte stream: 2 dots overwritten, 3 bytes appended, 15 in all,
  // and the position back at 10.
  EXPECT_EQ(target.Bytes(), QByteArray("..........ABCDE"));
  item.GetRichTextByName("Absent", target);
  EXPECT_EQ(target.Bytes(), QByteArray("..........ABCDE"));
  EXPECT_EQ(target.Position(), 10);
}

TEST(NamedBinaries, ViewInsertionAndErrors) {
  TRefItem item(nullptr);
  rtl::TMemoryStream a(QByteArray("a")), b(QByteArray("b"));
  item.AddBinary("A", &a);
  item.AddBinary("B", &b);
  item.Binaries()->Insert(1, "mid");
  EXPECT_EQ(item.Binaries()->Get(1), "mid");
  // Inserting a name gives it an empty memory stream and moves B to index 2.
  EXPECT_EQ(static_cast<rtl::TMemoryStream*>(item.Binaries()->GetObject(1))->Size(), 0);
  EXPECT_EQ(Stored(item, "B"), QByteArray("b"));
  EXPECT_THROW(item.Binaries()->Insert(-1, "x"), rtl::EListError);
  rtl::TStringList notAStream;
  EXPECT_THROW(item.AddBinary("bad", &notAStream), rtl::EInvalidCast);
  EXPECT_EQ(item.Binaries()->Get(3), "bad");  // the empty entry stays
  item.Binaries()->PutObject(0, nullptr);
  EXPECT_EQ(Stored(item, "A"), QByteArray());
  // Four entries (A, mid, B, bad) make 4 the first index out of range.
  EXPECT_THROW(item.DeleteBinary(4), rtl::EListError);
  item.DeleteBinary(0);
  EXPECT_EQ(item.Binaries()->Get(0), "mid");
}

TEST(NamedBinaries, BitmapsAndPlainTextsAsBinaries) {
  TRefItem item(nullptr);
  QImage image(3, 2, QImage::Format_RGB888);
  image.fill(QColor(10, 20, 30));
  item.SetBitmapByName("Pic", image);
  // A bitmap is stored as PNG bytes.
  EXPECT_TRUE(Stored(item, "Pic").startsWith("\x89PNG"));
  QImage back;
  item.GetBitmapByName("Pic", back);
  EXPECT_EQ(back.size(), image.size());
  EXPECT_EQ(back.pixelColor(1, 1), QColor(10, 20, 30));
  QImage untouched(1, 1, QImage::Format_RGB888);
  item.GetBitmapByName("Absent", untouched);
  // An absent name leaves the image untouched.
  EXPECT_EQ(untouched.size(), QSize(1, 1));
  item.SetRichTextByPText("Memo", "あ\nb");
  // The lone LF becomes CR LF, and the last line gets one too.
  EXPECT_EQ(Stored(item, "Memo"), QByteArray("\x82\xA0\r\nb\r\n"));
  EXPECT_EQ(item.Documents()->Count(), 0);
}
