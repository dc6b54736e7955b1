/*
 * Tests TMemoryStream's position handling. Write overwrites at the position and extends past the
 * end, and Read returns only the bytes that remain. LoadFromStream replaces all contents with the
 * whole source, rewinds the destination and leaves the source's position alone. CopyFrom with
 * count 0 copies the whole source from its start, and otherwise copies from the current position.
 * Copies larger than rtl::kCopyPieceSize are made in pieces. Asking for more bytes than the source
 * has throws EReadError and leaves the destination unchanged.
 */
#include "rtl/memorystream.h"

#include <gtest/gtest.h>

#include "rtl/errors.h"

namespace {

using rtl::TMemoryStream;

// Bytes that differ from their neighbours, so a misplaced piece shows.
QByteArray Pattern(qint64 size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  // For example, with seed 7, byte 0 is 7 and byte 1 is 138. The i / 251 term shifts the sequence
  // so it does not repeat every 256 bytes.
  for (qint64 i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed + i / 251) & 0xFF);
  return bytes;
}

TEST(MemoryStream, WriteExtendsAndReadStopsAtTheEnd) {
  TMemoryStream s;
  s.Write("abcdef", 6);
  s.SetPosition(4);
  // At position 4 the three bytes overwrite "ef" and add one more byte, giving 7 bytes.
  s.Write("XYZ", 3);
  EXPECT_EQ(s.Bytes(), "abcdXYZ");
  s.SetPosition(5);
  char buf[8] = {};
  // From position 5, only 2 of the 7 bytes remain, so a request for 8 returns 2.
  EXPECT_EQ(s.Read(buf, 8), 2);
  EXPECT_EQ(QByteArray(buf, 2), "YZ");
  EXPECT_EQ(s.Read(buf, 8), 0);
  EXPECT_EQ(s.Position(), 7);
}

TEST(MemoryStream, LoadFromStreamRewindsTheSourceAndReplaces) {
  TMemoryStream source(QByteArray("new content"));
  source.SetPosition(source.Size());
  TMemoryStream dest(QByteArray("an older and longer content"));
  dest.SetPosition(5);
  dest.LoadFromStream(source);
  EXPECT_EQ(dest.Bytes(), "new content");
  EXPECT_EQ(dest.Position(), 0);
  EXPECT_EQ(source.Position(), source.Size());
}

TEST(MemoryStream, CopyFromInPiecesArrivesIntact) {
  // Three full pieces plus 5 bytes, so a whole copy needs a fourth, partial piece.
  const qint64 size = 3 * rtl::kCopyPieceSize + 5;
  const QByteArray data = Pattern(size, 7);
  struct Case {
    qint64 sourcePos, count, destPos;
  };
  // Cases: count 0 (the whole source, even though the position is ignored), a whole copy written
  // at offset 3, a copy starting at 11, and a copy that starts one byte before a piece boundary
  // and crosses it.
  for (const Case& c : {Case{0, 0, 0}, Case{0, size, 3}, Case{11, size - 11, 0},
                        Case{rtl::kCopyPieceSize - 1, rtl::kCopyPieceSize + 2, 1}}) {
    TMemoryStream source(data);
    source.SetPosition(c.sourcePos);
    TMemoryStream dest(QByteArray("head"));
    dest.SetPosition(c.destPos);
    // Count 0 means the whole source, so the expected length is size and the copy starts at 0.
    const qint64 expected = c.count == 0 ? size : c.count;
    EXPECT_EQ(dest.CopyFrom(source, c.count), expected);
    const qint64 from = c.count == 0 ? 0 : c.sourcePos;
    QByteArray want = QByteArray("head").left(c.destPos) + data.mid(from, expected);
    // If the copy ends inside the original "head" bytes, the rest of those bytes remain after it.
    if (want.size() < 4) want += QByteArray("head").mid(want.size());
    EXPECT_EQ(dest.Bytes().size(), want.size()) << c.sourcePos << " " << c.count;
    EXPECT_TRUE(dest.Bytes() == want) << c.sourcePos << " " << c.count;
    EXPECT_EQ(dest.Position(), c.destPos + expected);
    EXPECT_EQ(source.Position(), from + expected);
  }
}

TEST(MemoryStream, CopyBeyondTheSourceRaisesTheReadError) {
  TMemoryStream source(QByteArray("12345"));
  source.SetPosition(2);
  TMemoryStream dest(QByteArray("keep"));
  // From position 2 only 3 bytes remain, so asking for 4 must fail before anything is written.
  EXPECT_THROW(dest.CopyFrom(source, 4), rtl::EReadError);
  EXPECT_EQ(dest.Bytes(), "keep");
}

}  // namespace
