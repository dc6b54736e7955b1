#pragma once
// A 24-bit bitmap: rows of blue, green, red bytes, row 0 at the top.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>

class QMimeData;

#include "errors.h"

namespace rtl {

class TMemoryStream;

// A drawing operation the bitmap cannot perform, such as a row outside it.
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};
// The message of a row outside the bitmap.
QString ScanLineErrorMessage();

// Bytes that are not a picture the bitmap can decode.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// A picture with more pixels than the program takes in.
class EPictureTooLarge : public Exception {
 public:
  using Exception::Exception;
};

// The largest picture, in pixels, that the program takes in (from a file, the
// clipboard or a stored screenshot) or redraws: a 64-megapixel picture takes
// 192 MB at 24 bits per pixel.
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// Raises EPictureTooLarge with TooLargeImageMessage for a picture above kMaxPicturePixels.
void CheckPictureSize(const QSize& size);

class TBitmap {
 public:
  // An empty bitmap, 0 x 0.
  TBitmap() = default;
  // A width x height bitmap filled with fill; a size below 0 counts as 0.
  TBitmap(int width, int height, const QColor& fill = Qt::black);
  // Takes any picture and stores it as 24 bits per pixel.
  explicit TBitmap(const QImage& image);

  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  bool Empty() const { return FImage.isNull(); }

  // Row y as 3 * Width() bytes, blue, green, red per pixel; a row outside the
  // bitmap raises EInvalidGraphicOperation.
  const quint8* ScanLine(int y) const;
  quint8* ScanLine(int y);

  QColor Pixel(int x, int y) const;
  // Like a canvas, a point outside the bitmap is ignored.
  void SetPixel(int x, int y, const QColor& color);
  void Fill(const QColor& color);

  // Copies the pixels of source's rectangle 1:1 to (destX, destY); the parts that
  // fall outside either bitmap are left out, so those destination pixels keep their value.
  void CopyRect(int destX, int destY, const TBitmap& source, const QRect& sourceRect);
  // Draws the whole source scaled into dest with an area-averaging (halftone) stretch.
  void StretchDraw(const QRect& dest, const TBitmap& source);

  // The same picture as a 24-bit bottom-up BMP file image; an empty bitmap gives no bytes.
  QByteArray SaveToBytes() const;
  // Replaces the picture by a BMP file image (any BMP that Qt decodes); no bytes give
  // an empty bitmap, a picture above the cap raises EPictureTooLarge, anything
  // else EInvalidGraphic; on failure the bitmap is unchanged.
  void LoadFromBytes(const QByteArray& bytes);
  // Stream forms: writing goes at the stream's position, reading takes the rest of the stream.
  void SaveToStream(TMemoryStream& stream) const;
  void LoadFromStream(TMemoryStream& stream);

  const QImage& Image() const { return FImage; }

 private:
  void CheckRow(int y) const;
  QImage FImage;  // always Format_BGR888 or null
};

// Decodes encoded picture bytes in the given format (any that Qt knows when
// none is given): EPictureTooLarge for a picture above the cap, judged from its
// header before any pixel is decoded; a null image for bytes that are no picture.
QImage DecodePicture(const QByteArray& bytes, const char* format = nullptr);

// A stored screenshot: a BMP file image, or another format Qt decodes (another
// copy of the system may have stored one). No bytes give an empty bitmap; bytes
// that are no picture raise EInvalidGraphic, a picture above the cap EPictureTooLarge.
TBitmap DecodeStoredPicture(const QByteArray& bytes);

// Reads an image file in any format Qt decodes, turned upright as its metadata
// says, up to kMaxPicturePixels. On failure the image is null and reason says
// why, in Japanese; a larger picture is refused with its size.
QImage ReadImageFile(const QString& fileName, QString& reason);
QString TooLargeImageMessage(const QSize& size);

// The picture that clipboard data holds, up to kMaxPicturePixels: encoded
// bytes (a PNG another program copied) are decoded as a file is, anything else
// is converted by the platform. A null image when it holds none; a picture it
// holds that cannot be read raises EInvalidGraphic, one above the cap
// EPictureTooLarge, before anything is replaced.
QImage PictureFromMimeData(const QMimeData* data);

}  // namespace rtl
