#include "bitmap.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "memorystream.h"

namespace rtl {

namespace {

constexpr const char* kScanLineError = "スキャンラインのインデックスが範囲を超えています";
constexpr const char* kInvalidBitmap = "ビットマップ イメージが無効です";

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void PutU16(char*& p, quint16 v) {
  *p++ = static_cast<char>(v & 0xFF);
  *p++ = static_cast<char>(v >> 8);
}

void PutU32(char*& p, quint32 v) {
  for (int i = 0; i < 4; ++i) *p++ = static_cast<char>((v >> (8 * i)) & 0xFF);
}

quint32 GetU32(const QByteArray& bytes, qsizetype at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<quint8>(bytes[at + i]);
  return v;
}

quint16 GetU16(const QByteArray& bytes, qsizetype at) {
  return static_cast<quint16>(static_cast<quint8>(bytes[at]) |
                              (static_cast<quint8>(bytes[at + 1]) << 8));
}

// Whether the bytes can hold the pixels that a BMP file image's header declares,
// so that a header alone never makes the decoder allocate a picture it cannot
// fill. Rows of uncompressed pixels take their full size; a run-length pair of
// two bytes gives at most 255 pixels. Other images are left to the decoder.
bool PixelsFit(const QByteArray& bytes) {
  if (!bytes.startsWith("BM")) return true;
  // The headers themselves must be whole: the decoder reads a short one as zeros.
  if (bytes.size() < kFileHeaderSize + 4) return false;
  const quint32 infoSize = GetU32(bytes, kFileHeaderSize);
  const qint64 headersEnd = kFileHeaderSize + qint64(infoSize);
  const qint64 fieldsEnd = kFileHeaderSize + (infoSize == 12 ? 12 : kInfoHeaderSize);
  if (bytes.size() < std::max(headersEnd, fieldsEnd)) return false;
  qint64 width, height, bitsPerPixel, compression = 0;
  if (infoSize == 12) {  // the old core header: 16-bit sizes
    width = GetU16(bytes, 18);
    height = GetU16(bytes, 20);
    bitsPerPixel = GetU16(bytes, 24);
  } else {
    width = static_cast<qint32>(GetU32(bytes, 18));
    height = static_cast<qint32>(GetU32(bytes, 22));
    bitsPerPixel = GetU16(bytes, 28);
    compression = GetU32(bytes, 30);
  }
  width = std::abs(width);
  height = std::abs(height);
  const qint64 available = bytes.size() - headersEnd;
  // Whatever the decoder makes of the header, it never gets more pixels than the
  // densest form, run-length pairs, could give.
  QByteArray copy(bytes);
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  // Its size of a top-down picture has a negative height.
  const QSize decoded = QImageReader(&buffer, "BMP").size();
  if (std::abs(qint64(decoded.width())) * std::abs(qint64(decoded.height())) > 128 * available)
    return false;
  switch (compression) {
    case 0:  // plain rows
    case 3:  // rows with bit fields
      // Divided rather than multiplied: the product of the declared sizes can pass 64 bits.
      return height == 0 || ((width * bitsPerPixel + 31) / 32) * 4 <= available / height;
    case 1:  // run-length, 8 bits
    case 2:  // run-length, 4 bits
      return width * height <= 128 * available;
    default:
      return true;
  }
}

// Qt's own decoding limit holds for the whole process and refuses pictures
// below our cap (128 MB by default). A reader whose picture has passed the cap
// gets what it needs, at most 8 bytes a pixel, for its one read; everything
// runs on the window's thread, so no other decoding sees the raised limit.
class TAllocationForRead {
 public:
  explicit TAllocationForRead(const QSize& size) : FPrevious(QImageReader::allocationLimit()) {
    if (FPrevious == 0 || !size.isValid()) return;
    const qint64 needed = (qint64(size.width()) * size.height() * 8 >> 20) + 1;
    if (needed > FPrevious) QImageReader::setAllocationLimit(static_cast<int>(needed));
  }
  ~TAllocationForRead() { QImageReader::setAllocationLimit(FPrevious); }
  TAllocationForRead(const TAllocationForRead&) = delete;
  TAllocationForRead& operator=(const TAllocationForRead&) = delete;

 private:
  int FPrevious;
};

// The size check before the read and, for a reader that cannot tell the size
// beforehand, after it (Qt's own limit then bounds the decoding).
QImage ReadCappedPicture(QImageReader& reader) {
  const QSize size = reader.size();
  CheckPictureSize(size);
  QImage image;
  {
    TAllocationForRead allocation(size);
    image = reader.read();
  }
  CheckPictureSize(image.size());
  return image;
}

QImage MakeImage(int width, int height, const QColor& fill) {
  if (width <= 0 || height <= 0) return QImage();
  QImage image(width, height, QImage::Format_BGR888);
  image.fill(fill);
  return image;
}

}  // namespace

TBitmap::TBitmap(int width, int height, const QColor& fill)
    : FImage(MakeImage(width, height, fill)) {}

TBitmap::TBitmap(const QImage& image) {
  if (!image.isNull()) FImage = image.convertToFormat(QImage::Format_BGR888);
}

QString ScanLineErrorMessage() { return QString::fromUtf8(kScanLineError); }

void TBitmap::CheckRow(int y) const {
  if (y < 0 || y >= FImage.height()) throw EInvalidGraphicOperation(ScanLineErrorMessage());
}

const quint8* TBitmap::ScanLine(int y) const {
  CheckRow(y);
  return FImage.constScanLine(y);
}

quint8* TBitmap::ScanLine(int y) {
  CheckRow(y);
  return FImage.scanLine(y);
}

QColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || x >= Width()) RaiseRangeError();
  const quint8* p = ScanLine(y) + 3 * x;
  return QColor(p[2], p[1], p[0]);
}

void TBitmap::SetPixel(int x, int y, const QColor& color) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  quint8* p = FImage.scanLine(y) + 3 * x;
  p[0] = static_cast<quint8>(color.blue());
  p[1] = static_cast<quint8>(color.green());
  p[2] = static_cast<quint8>(color.red());
}

void TBitmap::Fill(const QColor& color) {
  if (!FImage.isNull()) FImage.fill(color);
}

void TBitmap::CopyRect(int destX, int destY, const TBitmap& source, const QRect& sourceRect) {
  if (&source == this) {
    // Copy from a snapshot, so that overlapping rows are read before they are written.
    const TBitmap snapshot(source);
    CopyRect(destX, destY, snapshot, sourceRect);
    return;
  }
  // Clip in 64 bits against the source, then against this bitmap.
  const qint64 shiftX = qint64(destX) - sourceRect.x();
  const qint64 shiftY = qint64(destY) - sourceRect.y();
  const qint64 left = std::max<qint64>({sourceRect.x(), 0, -shiftX});
  const qint64 top = std::max<qint64>({sourceRect.y(), 0, -shiftY});
  const qint64 right = std::min<qint64>(
      {qint64(sourceRect.x()) + sourceRect.width(), source.Width(), Width() - shiftX});
  const qint64 bottom = std::min<qint64>(
      {qint64(sourceRect.y()) + sourceRect.height(), source.Height(), Height() - shiftY});
  if (left >= right || top >= bottom) return;
  const size_t bytes = static_cast<size_t>(right - left) * 3;
  for (qint64 y = top; y < bottom; ++y) {
    const quint8* from = source.FImage.constScanLine(static_cast<int>(y)) + 3 * left;
    quint8* to = FImage.scanLine(static_cast<int>(y + shiftY)) + 3 * (left + shiftX);
    std::memcpy(to, from, bytes);
  }
}

void TBitmap::StretchDraw(const QRect& dest, const TBitmap& source) {
  if (source.Empty() || dest.width() <= 0 || dest.height() <= 0 || Empty()) return;
  // The 32-bit form takes Qt's area-averaging path when shrinking.
  const QImage scaled = source.FImage.convertToFormat(QImage::Format_RGB32)
                            .scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const TBitmap piece(scaled);
  CopyRect(dest.x(), dest.y(), piece, QRect(0, 0, piece.Width(), piece.Height()));
}

QByteArray TBitmap::SaveToBytes() const {
  if (FImage.isNull()) return QByteArray();
  const qint64 width = FImage.width();
  const qint64 height = FImage.height();
  const qint64 rowBytes = width * 3;
  const qint64 stride = (rowBytes + 3) & ~qint64(3);
  const qint64 imageSize = stride * height;
  const qint64 fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
  if (fileSize > std::numeric_limits<quint32>::max()) RaiseRangeError();

  QByteArray out(fileSize, '\0');
  char* p = out.data();
  // File header.
  *p++ = 'B';
  *p++ = 'M';
  PutU32(p, static_cast<quint32>(fileSize));
  PutU16(p, 0);
  PutU16(p, 0);
  PutU32(p, kFileHeaderSize + kInfoHeaderSize);
  // Info header: positive height, so rows run bottom-up.
  PutU32(p, kInfoHeaderSize);
  PutU32(p, static_cast<quint32>(width));
  PutU32(p, static_cast<quint32>(height));
  PutU16(p, 1);   // planes
  PutU16(p, 24);  // bits per pixel
  PutU32(p, 0);   // no compression
  PutU32(p, static_cast<quint32>(imageSize));
  PutU32(p, 0);  // horizontal resolution
  PutU32(p, 0);  // vertical resolution
  PutU32(p, 0);  // colours used
  PutU32(p, 0);  // important colours
  for (qint64 y = height - 1; y >= 0; --y) {
    std::memcpy(p, FImage.constScanLine(static_cast<int>(y)), static_cast<size_t>(rowBytes));
    p += stride;  // the padding bytes are already zero
  }
  return out;
}

void TBitmap::LoadFromBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) {
    FImage = QImage();
    return;
  }
  if (!PixelsFit(bytes)) throw EInvalidGraphic(QString::fromUtf8(kInvalidBitmap));
  const QImage decoded = DecodePicture(bytes, "BMP");
  if (decoded.isNull()) throw EInvalidGraphic(QString::fromUtf8(kInvalidBitmap));
  FImage = decoded.convertToFormat(QImage::Format_BGR888);
}

void TBitmap::SaveToStream(TMemoryStream& stream) const {
  const QByteArray bytes = SaveToBytes();
  stream.Write(bytes.constData(), bytes.size());
}

void TBitmap::LoadFromStream(TMemoryStream& stream) {
  const qint64 start = stream.Position();
  const qint64 rest = stream.Size() - start;
  LoadFromBytes(rest > 0 ? stream.Bytes().mid(start, rest) : QByteArray());
  stream.SetPosition(stream.Size());
}

void CheckPictureSize(const QSize& size) {
  if (qint64(size.width()) * size.height() > kMaxPicturePixels && size.width() > 0 &&
      size.height() > 0)
    throw EPictureTooLarge(TooLargeImageMessage(size));
}

QImage DecodePicture(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  return ReadCappedPicture(reader);
}

QString TooLargeImageMessage(const QSize& size) {
  return QStringLiteral("画像が大きすぎるため読み込めません（%1 × %2 ピクセル）")
      .arg(size.width())
      .arg(size.height());
}

TBitmap DecodeStoredPicture(const QByteArray& bytes) {
  TBitmap picture;
  try {
    picture.LoadFromBytes(bytes);
  } catch (const EInvalidGraphic&) {
    // A damaged BMP file image stays refused: the guess would read it as BMP again.
    if (!PixelsFit(bytes)) throw;
    const QImage image = DecodePicture(bytes);
    if (image.isNull()) throw;
    picture = TBitmap(image);
  }
  return picture;
}

QImage PictureFromMimeData(const QMimeData* data) {
  if (!data) return QImage();
  // Encoded bytes first: their header tells the size before any pixel is made.
  QStringList formats = data->formats().filter(QRegularExpression(QStringLiteral("^image/")));
  // PNG first: the owner of the clipboard converts to the other types on demand.
  std::stable_partition(formats.begin(), formats.end(),
                        [](const QString& format) { return format == QLatin1String("image/png"); });
  for (const QString& format : formats) {
    const QImage image = DecodePicture(data->data(format));
    if (!image.isNull()) return image;
  }
  if (formats.isEmpty() && !data->hasImage()) return QImage();
  QImage image;
  {
    TAllocationForRead allocation(QSize(8192, 8192));  // kMaxPicturePixels
    image = qvariant_cast<QImage>(data->imageData());
  }
  CheckPictureSize(image.size());
  if (image.isNull())
    throw EInvalidGraphic(
        QStringLiteral("クリップボードの画像を読み込めません。"
                       "画像をコピーし直すか、ファイルから読み込んでください"));
  return image;
}

QImage ReadImageFile(const QString& fileName, QString& reason) {
  if (!QFileInfo(fileName).isFile()) {
    reason = QStringLiteral("見つかりません");
    return QImage();
  }
  QImageReader reader(fileName);
  reader.setAutoTransform(true);
  QImage image;
  try {
    image = ReadCappedPicture(reader);
  } catch (const EPictureTooLarge& error) {
    reason = error.Message();
    return QImage();
  }
  if (image.isNull()) reason = QStringLiteral("画像として読み込めません");
  return image;
}

}  // namespace rtl
