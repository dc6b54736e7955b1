#include <QStringDecoder>
#include <QStringEncoder>

#include "ansi.h"

namespace rtl {

// ICU's Shift_JIS is the Windows code page 932 mapping (NEC and IBM extensions included).
QString DecodeAnsi(QByteArrayView bytes) {
  QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

QByteArray EncodeAnsi(QStringView text) {
  QStringEncoder encoder("Shift_JIS");
  return encoder.encode(text);
}

}  // namespace rtl
