// The record operations that store pictures as PNG images: the only part of
// the record store that needs Qt Gui.
#include <QBuffer>
#include <QImage>

#include "Book.h"
#include "rtl/bitmap.h"
#include "rtl/errors.h"

namespace records {

void TRefItem::SetBitmapByName(const QString& name, const QImage& bitmap) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!bitmap.save(&buffer, "PNG"))
    throw rtl::EInvalidImage(QStringLiteral("PNG 画像を書き込めません"));
  rtl::TMemoryStream stream(png);
  StoreBinary(name, stream);
}

void TRefItem::GetBitmapByName(const QString& name, QImage& bitmap) const {
  TBinaryList* entry = FindBinary(name);
  if (!entry) return;
  const QImage image = rtl::DecodePicture(entry->Binary()->Bytes());
  if (image.isNull()) throw rtl::EInvalidImage(QStringLiteral("画像を読み込めません"));
  bitmap = image;
}

}  // namespace records
