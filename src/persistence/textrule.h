#pragma once
// Measures a text for the choice of its string tag without converting it.
#include <QStringView>

namespace persistence {

struct TextMeasure {
  qsizetype utf8Size = 0;  // bytes of the UTF-8 form
  bool nonAscii = false;   // the UTF-8 form holds a byte of 0x80 or above
};

// Mirrors QString::toUtf8: a surrogate pair takes 4 bytes, a lone surrogate
// becomes '?'.
inline TextMeasure MeasureUtf8(QStringView text) {
  TextMeasure m;
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c < 0x80) {
      m.utf8Size += 1;
    } else if (c < 0x800) {
      m.utf8Size += 2;
      m.nonAscii = true;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 &&
               p[i + 1] <= 0xDFFF) {
      m.utf8Size += 4;
      m.nonAscii = true;
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      m.utf8Size += 1;
    } else {
      m.utf8Size += 3;
      m.nonAscii = true;
    }
  }
  return m;
}

}  // namespace persistence
