/*
 * Tests TBitmap, the stored-picture decoder and the clipboard picture reader. Pixels are set from
 * a colour that depends on position, then read back after copies, scaling and BMP round trips.
 * Hand-built and header-patched BMP bytes check that malformed or oversized files raise the
 * expected exceptions. A failed load must leave the target bitmap as it was, and Qt's global
 * allocation limit must be restored after each decode.
 */
#include "rtl/bitmap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <algorithm>
#include <cstring>

#include "rtl/memorystream.h"

namespace {

using rtl::TBitmap;

// Reads 32 bits little-endian, the byte order of BMP header fields; U16 does the same for 16 bits.
quint32 U32(const QByteArray& b, int at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}
quint16 U16(const QByteArray& b, int at) {
  return static_cast<quint16>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
}

// A colour that differs for every pixel of a small picture.
QColor Probe(int x, int y) { return QColor(10 + x, 100 + y, 200 + x + y); }

// Probe keeps blue at 200 + x + y, so probe pictures only stay valid while x + y stays at most 55.
TBitmap ProbeBitmap(int width, int height) {
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Probe(x, y));
  return bitmap;
}

void ExpectProbe(const TBitmap& bitmap, int width, int height) {
  ASSERT_EQ(bitmap.Width(), width);
  ASSERT_EQ(bitmap.Height(), height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) EXPECT_EQ(bitmap.Pixel(x, y), Probe(x, y)) << x << "," << y;
}

// A BMP file image written by hand: 24 or 32 bits, bottom-up or top-down.
QByteArray HandMadeBmp(int width, int height, int bits, bool topDown) {
  // Each row is padded to a multiple of 4 bytes. For example, width 5 at 24 bits gives 15 bytes,
  // rounded up to 16.
  const int stride = ((width * bits / 8) + 3) & ~3;
  QByteArray b(54 + stride * height, '\0');
  auto put32 = [&](int at, qint32 v) { std::memcpy(b.data() + at, &v, 4); };
  auto put16 = [&](int at, qint16 v) { std::memcpy(b.data() + at, &v, 2); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, b.size());
  // Pixel data starts after the 14-byte file header and the 40-byte info header. A negative height
  // marks a top-down file.
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, topDown ? -height : height);
  put16(26, 1);
  put16(28, static_cast<qint16>(bits));
  put32(34, stride * height);
  for (int y = 0; y < height; ++y) {
    const int fileRow = topDown ? y : height - 1 - y;
    char* p = b.data() + 54 + fileRow * stride;
    for (int x = 0; x < width; ++x) {
      const QColor c = Probe(x, y);
      p[0] = static_cast<char>(c.blue());
      p[1] = static_cast<char>(c.green());
      p[2] = static_cast<char>(c.red());
      // At 32 bits, the fourth byte of each pixel stays zero from the buffer's initial fill.
      p += bits / 8;
    }
  }
  return b;
}

TEST(TBitmap, RowsHoldBlueGreenRed) {
  TBitmap bitmap(4, 3, Qt::white);
  bitmap.SetPixel(2, 1, QColor(11, 22, 33));
  const quint8* row = bitmap.ScanLine(1);
  // Pixel x = 2 starts at byte 6 of its row, with blue first, so the red 11 ends up in byte 8.
  EXPECT_EQ(row[6], 33);
  EXPECT_EQ(row[7], 22);
  EXPECT_EQ(row[8], 11);
  EXPECT_EQ(bitmap.ScanLine(0)[6], 255);
  // A canvas ignores points outside; nothing else changes.
  bitmap.SetPixel(4, 0, Qt::black);
  bitmap.SetPixel(-1, 0, Qt::black);
  bitmap.SetPixel(0, 3, Qt::black);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(bitmap.Pixel(x, y), x == 2 && y == 1 ? QColor(11, 22, 33) : QColor(Qt::white));
}

// Both the mutable and the const ScanLine are checked, and an empty bitmap has no row 0.
TEST(TBitmap, RowOutsideRaisesRowIndexError) {
  TBitmap bitmap(5, 4);
  const TBitmap empty;
  for (const int y : {-1, 4, 100}) {
    EXPECT_THROW(bitmap.ScanLine(y), rtl::EInvalidGraphicOperation) << y;
    EXPECT_THROW(std::as_const(bitmap).ScanLine(y), rtl::EInvalidGraphicOperation) << y;
  }
  EXPECT_THROW(empty.ScanLine(0), rtl::EInvalidGraphicOperation);
  try {
    bitmap.ScanLine(4);
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("スキャンラインのインデックスが範囲を超えています"));
  }
}

TEST(TBitmap, TakesAnyImageAs24Bits) {
  QImage argb(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) argb.setPixelColor(x, y, Probe(x, y));
  const TBitmap bitmap(argb);
  EXPECT_EQ(bitmap.Image().format(), QImage::Format_BGR888);
  ExpectProbe(bitmap, 3, 2);
  EXPECT_TRUE(TBitmap(QImage()).Empty());
  EXPECT_TRUE(TBitmap(0, 5).Empty());
}

TEST(TBitmap, CopyRectClipsToBothBitmaps) {
  const TBitmap source = ProbeBitmap(6, 5);
  const struct {
    int destX, destY;
    QRect rect;
  } table[] = {{0, 0, QRect(1, 1, 3, 2)},   {2, 3, QRect(0, 0, 6, 5)}, {-2, -1, QRect(0, 0, 4, 4)},
               {1, 1, QRect(-2, -2, 4, 4)}, {0, 0, QRect(4, 3, 5, 5)}, {9, 9, QRect(0, 0, 6, 5)}};
  for (const auto& row : table) {
    TBitmap dest(4, 4, Qt::white);
    dest.CopyRect(row.destX, row.destY, source, row.rect);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // The expected source pixel is computed in 64 bits. A destination pixel was copied only
        // when it lands inside both the given rectangle and the 6 x 5 source.
        const qint64 sx = qint64(x) - row.destX + row.rect.x();
        const qint64 sy = qint64(y) - row.destY + row.rect.y();
        const bool copied = sx >= std::max(row.rect.x(), 0) && sy >= std::max(row.rect.y(), 0) &&
                            sx <= std::min(row.rect.right(), 5) &&
                            sy <= std::min(row.rect.bottom(), 4);
        EXPECT_EQ(dest.Pixel(x, y), copied ? Probe(int(sx), int(sy)) : QColor(Qt::white))
            << row.destX << "," << row.destY << " at " << x << "," << y;
      }
    }
  }
}

TEST(TBitmap, CopyRectWithinOneBitmapReadsBeforeWriting) {
  for (const QPoint shift : {QPoint(1, 1), QPoint(-1, -2), QPoint(2, 0)}) {
    TBitmap bitmap = ProbeBitmap(6, 6);
    // Source and target overlap in all three shifts, so the result matches the original pixels
    // only if all of them are read before any is written.
    bitmap.CopyRect(1 + shift.x(), 2 + shift.y(), bitmap, QRect(1, 2, 3, 3));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bitmap.Pixel(1 + shift.x() + x, 2 + shift.y() + y), Probe(1 + x, 2 + y));
  }
}

TEST(TBitmap, StretchDrawAveragesAndFillsTheRectangle) {
  // Two-by-two cells of black and white shrink to their mean grey.
  TBitmap checker(8, 8, Qt::white);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 2 == 0) checker.SetPixel(x, y, Qt::black);
  TBitmap small(6, 6, Qt::red);
  // Each 2 x 2 cell of the checkerboard holds two black and two white pixels, so the mean is
  // 127.5. The pixels outside the target rectangle stay red.
  small.StretchDraw(QRect(1, 1, 4, 4), checker);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const QColor c = small.Pixel(x, y);
      if (x >= 1 && x <= 4 && y >= 1 && y <= 4) {
        EXPECT_NEAR(c.red(), 128, 2);
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.red(), c.blue());
      } else {
        EXPECT_EQ(c, QColor(Qt::red));
      }
    }
  }
  // Enlarging a flat picture keeps its colour everywhere.
  TBitmap big(30, 20);
  big.StretchDraw(QRect(0, 0, 30, 20), TBitmap(3, 2, QColor(10, 20, 30)));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(big.Pixel(x, y), QColor(10, 20, 30));
}

TEST(TBitmap, WritesBottomUp24BitBmp) {
  // Widths 1 to 5 give row padding of 1, 2, 3, 0 and 1 bytes, covering every case.
  for (const int width : {1, 2, 3, 4, 5}) {
    const int height = 3;
    const TBitmap bitmap = ProbeBitmap(width, height);
    const QByteArray b = bitmap.SaveToBytes();
    const int stride = (width * 3 + 3) / 4 * 4;
    ASSERT_EQ(b.size(), 54 + stride * height) << width;
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(b, 2), static_cast<quint32>(b.size()));
    EXPECT_EQ(U32(b, 6), 0u);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), static_cast<quint32>(width));
    EXPECT_EQ(U32(b, 22), static_cast<quint32>(height));
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), 0u);
    EXPECT_EQ(U32(b, 34), static_cast<quint32>(stride * height));
    for (int fileRow = 0; fileRow < height; ++fileRow) {
      const int y = height - 1 - fileRow;  // the last row comes first
      const int at = 54 + fileRow * stride;
      for (int x = 0; x < width; ++x) {
        const QColor c = Probe(x, y);
        EXPECT_EQ(static_cast<quint8>(b[at + 3 * x]), c.blue());
        EXPECT_EQ(static_cast<quint8>(b[at + 3 * x + 1]), c.green());
        EXPECT_EQ(static_cast<quint8>(b[at + 3 * x + 2]), c.red());
      }
      for (int pad = width * 3; pad < stride; ++pad) EXPECT_EQ(b[at + pad], '\0');
    }
    // Qt reads our file back as the same picture.
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(b, "BMP"));
    ExpectProbe(TBitmap(decoded), width, height);
  }
}

TEST(TBitmap, ReadsBmpVariants) {
  const struct {
    const char* name;
    QByteArray bytes;
  } table[] = {{"24 bottom-up", HandMadeBmp(5, 3, 24, false)},
               {"24 top-down", HandMadeBmp(5, 3, 24, true)},
               {"32 bottom-up", HandMadeBmp(5, 3, 32, false)},
               {"32 top-down", HandMadeBmp(5, 3, 32, true)},
               {"own", ProbeBitmap(5, 3).SaveToBytes()}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // Loading into a 1 x 1 bitmap shows that a load replaces the size as well as the pixels.
    TBitmap bitmap(1, 1);
    bitmap.LoadFromBytes(row.bytes);
    ExpectProbe(bitmap, 5, 3);
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_BGR888);
  }
}

TEST(TBitmap, EmptyPictureIsNoBytes) {
  EXPECT_TRUE(TBitmap().SaveToBytes().isEmpty());
  TBitmap bitmap = ProbeBitmap(2, 2);
  bitmap.LoadFromBytes(QByteArray());
  EXPECT_TRUE(bitmap.Empty());
}

TEST(TBitmap, RejectsWhatIsNotABmp) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ProbeBitmap(3, 3).Image().save(&buffer, "PNG");
  // Cutting the file to 30 bytes ends it inside the info header.
  const QByteArray truncated = ProbeBitmap(3, 3).SaveToBytes().left(30);
  for (const QByteArray& bytes : {QByteArray("not a picture"), png, truncated}) {
    TBitmap bitmap = ProbeBitmap(2, 2);
    EXPECT_THROW(bitmap.LoadFromBytes(bytes), rtl::EInvalidGraphic);
    // A refused load must leave the earlier picture untouched.
    ExpectProbe(bitmap, 2, 2);
  }
}

// A header may declare far more pixels than the bytes hold; decoding it would
// allocate the whole picture (4000 x 3000 from 70 bytes) and show garbage.
TEST(TBitmap, RefusesPixelsThatTheBytesCannotHold) {
  auto declaring = [](QByteArray bytes, qint32 width, qint32 height) {
    for (int i = 0; i < 4; ++i) {
      // Writes the declared width and height little-endian over the header fields at offsets 18
      // and 22.
      bytes[18 + i] = static_cast<char>((width >> (8 * i)) & 0xFF);
      bytes[22 + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
    }
    return bytes;
  };
  const QByteArray small = HandMadeBmp(5, 3, 24, false);
  const struct {
    const char* name;
    QByteArray bytes;
  } table[] = {{"huge picture, no pixels", declaring(small, 4000, 3000)},
               {"huge top-down picture", declaring(small, 4000, -3000)},
               {"sizes whose product passes 64 bits",
                declaring(HandMadeBmp(5, 3, 0x7FFF, false), 0x7FFFFFFF, 0x7FFFFFFF)},
               {"last row cut short", small.chopped(1)},
               // Decoded as 1280 x 10450 pixels from 32 bytes.
               {"info header longer than the file",
                QByteArray::fromBase64("Qk1mAAAAAEIAADYAAP8AKAAAAAUu1wEAGAAAAID2/34=")},
               // An info header of 5 bytes, read as the old core header: 808 x 16128, 64 bytes.
               {"unknown header size",
                QByteArray::fromBase64("Qk1mAAAAAAAAACgAAAAFAAAAKAMAwQEAAQAYAAAAAAAwAAAAAAAAAAAAACD/////"
                                       "oHjIoCsAyCsAyFAAeMigAA==")},
               {"32 bits, one row missing", HandMadeBmp(5, 3, 32, false).chopped(20)}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    TBitmap bitmap = ProbeBitmap(2, 2);
    EXPECT_THROW(bitmap.LoadFromBytes(row.bytes), rtl::EInvalidGraphic);
    ExpectProbe(bitmap, 2, 2);
    // The stored-picture decoder must refuse the same bytes as LoadFromBytes.
    EXPECT_THROW(rtl::DecodeStoredPicture(row.bytes), rtl::EInvalidGraphic);
  }
}

TEST(TBitmap, StoredPicturesInEveryFormatQtDecodes) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ProbeBitmap(3, 2).Image().save(&buffer, "PNG");
  ExpectProbe(rtl::DecodeStoredPicture(png), 3, 2);
  ExpectProbe(rtl::DecodeStoredPicture(ProbeBitmap(4, 3).SaveToBytes()), 4, 3);
  // No bytes decode to an empty bitmap rather than an error.
  EXPECT_TRUE(rtl::DecodeStoredPicture(QByteArray()).Empty());
  EXPECT_THROW(rtl::DecodeStoredPicture("no picture"), rtl::EInvalidGraphic);
}

// A run-length BMP of 11000 x 11000 whose runs could fill it, and a PNG of
// that size: small files, refused by their headers before any pixel is decoded.
TEST(TBitmap, StoredPicturesAboveTheCapAreRefusedByTheirSize) {
  const int side = 11000;
  QByteArray rle;
  {
    QDataStream out(&rle, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Header, then a 256-entry palette of 4 bytes each, then run-length data made of runs of 255
    // pixels of colour 0.
    const quint32 dataAt = 14 + 40 + 1024;
    const quint32 data = 1000000;
    out.writeRawData("BM", 2);
    out << quint32(dataAt + data) << quint16(0) << quint16(0) << dataAt;
    out << quint32(40) << qint32(side) << qint32(side) << quint16(1) << quint16(8) << quint32(1)
        << data << quint32(0) << quint32(0) << quint32(256) << quint32(0);
    rle.append(QByteArray(1024, '\0'));
    for (quint32 i = 0; i < data / 2; ++i) rle.append("\xFF\x00", 2);
  }
  QByteArray png;
  {
    QImage mono(side, side, QImage::Format_Mono);
    mono.fill(0);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(mono.save(&buffer, "PNG"));
  }
  // The allocation limit is saved so the test can check it is unchanged after the refusals.
  const int limit = QImageReader::allocationLimit();
  for (const QByteArray& bytes : {rle, png}) {
    try {
      rtl::DecodeStoredPicture(bytes);
      ADD_FAILURE() << bytes.left(4).toStdString();
    } catch (const rtl::EPictureTooLarge& e) {
      EXPECT_EQ(e.Message(), rtl::TooLargeImageMessage(QSize(side, side)));
    }
  }
  rtl::TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromBytes(rle), rtl::EPictureTooLarge);
  EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// Clipboard data: a picture between Qt's own decoding limit and the program's
// cap is taken whole, a larger one is refused by its size, one that cannot be
// read says so, and no picture is no picture.
TEST(PictureFromMimeData, TakesEveryPictureUpToTheCap) {
  const int limit = QImageReader::allocationLimit();
  // Qt's limit of 8 MB stands for its 128 MB against pictures of 33 to 64 megapixels.
  QImageReader::setAllocationLimit(8);
  QImage wide(4000, 1000, QImage::Format_RGB32);  // 16 MB as Qt decodes it
  wide.fill(QColor(10, 200, 30));
  {
    QMimeData data;
    data.setData(QStringLiteral("image/png"), Encoded(wide, "PNG"));
    const QImage taken = rtl::PictureFromMimeData(&data);
    EXPECT_EQ(taken.size(), wide.size());
    EXPECT_EQ(taken.pixelColor(3999, 999), QColor(10, 200, 30));
    EXPECT_EQ(QImageReader::allocationLimit(), 8);
  }
  // The real limit is restored before the larger picture, so the program's own cap, not the test's
  // lowered limit, is what refuses it.
  QImageReader::setAllocationLimit(limit);
  {
    QImage huge(9000, 9000, QImage::Format_Mono);
    huge.fill(0);
    QMimeData data;
    data.setData(QStringLiteral("image/png"), Encoded(huge, "PNG"));
    try {
      rtl::PictureFromMimeData(&data);
      ADD_FAILURE() << "a picture above the cap was taken";
    } catch (const rtl::EPictureTooLarge& e) {
      EXPECT_EQ(e.Message(), rtl::TooLargeImageMessage(QSize(9000, 9000)));
    }
  }
  {
    QMimeData data;
    // Valid PNG signature bytes followed by junk must raise EInvalidGraphic, not come back as a
    // null image.
    data.setData(QStringLiteral("image/png"), QByteArray("\x89PNG broken"));
    EXPECT_THROW(rtl::PictureFromMimeData(&data), rtl::EInvalidGraphic);
  }
  {
    QMimeData data;
    data.setImageData(ProbeBitmap(4, 3).Image());
    EXPECT_EQ(rtl::PictureFromMimeData(&data), ProbeBitmap(4, 3).Image());
    QMimeData text;
    text.setText(QStringLiteral("A,B"));
    EXPECT_TRUE(rtl::PictureFromMimeData(&text).isNull());
    // Clipboard data with no picture, and no data at all, both give a null image and no exception.
    EXPECT_TRUE(rtl::PictureFromMimeData(nullptr).isNull());
  }
  EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

TEST(TBitmap, StreamFormsUseThePosition) {
  rtl::TMemoryStream stream;
  stream.Write("xyz", 3);
  // Saving starts at the current position, after the three bytes already written.
  ProbeBitmap(3, 2).SaveToStream(stream);
  EXPECT_EQ(stream.Bytes().mid(3), ProbeBitmap(3, 2).SaveToBytes());
  stream.SetPosition(3);
  TBitmap back;
  back.LoadFromStream(stream);
  ExpectProbe(back, 3, 2);
  // Loading consumes exactly the picture's bytes and leaves the position at the end of the stream.
  EXPECT_EQ(stream.Position(), stream.Size());
}

}  // namespace
