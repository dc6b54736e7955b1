// Feeds arbitrary bytes to the decoding of a stored screenshot; what decodes is
// written as a BMP file image and must read back as the same picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rtl/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  rtl::TBitmap picture;
  try {
    picture = rtl::DecodeStoredPicture(bytes);
  } catch (const rtl::EInvalidGraphic&) {
    return 0;
  }
  rtl::TBitmap again;
  again.LoadFromBytes(picture.SaveToBytes());
  if (again.Image() != picture.Image()) std::abort();
  return 0;
}
