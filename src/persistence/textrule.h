#pragma once
// Measures a text for the choice of its string tag without converting it.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace persistence {

struct TextMeasure {
  qsizetype utf8Size = 0;       // bytes of the UTF-8 form
  bool nonAscii = false;        // the UTF-8 form holds a byte of 0x80 or above
  bool loneSurrogate = false;   // a surrogate without its partner
};

inline bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether a high surrogate at i is followed by its low partner.
inline bool IsPairAt(const char16_t* p, qsizetype i, qsizetype n) {
  return p[i] >= 0xD800 && p[i] <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF;
}

// A surrogate pair takes 4 bytes; a lone surrogate takes the 3 bytes of U+FFFD
// that stands for it in the UTF-8 form.
inline TextMeasure MeasureUtf8(QStringView text) {
  TextMeasure m;
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c < 0x80) {
      m.utf8Size += 1;
      continue;
    }
    m.nonAscii = true;
    if (c < 0x800) {
      m.utf8Size += 2;
    } else if (IsPairAt(p, i, n)) {
      m.utf8Size += 4;
      ++i;
    } else {
      if (IsSurrogate(c)) m.loneSurrogate = true;
      m.utf8Size += 3;
    }
  }
  return m;
}

// The UTF-8 form with U+FFFD for every lone surrogate.
inline QByteArray ToUtf8(QStringView text, const TextMeasure& m) {
  if (!m.loneSurrogate) return text.toUtf8();
  QString copy = text.toString();
  char16_t* p = reinterpret_cast<char16_t*>(copy.data());
  const qsizetype n = copy.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (IsPairAt(p, i, n))
      ++i;
    else if (IsSurrogate(p[i]))
      p[i] = 0xFFFD;
  }
  return copy.toUtf8();
}

}  // namespace persistence
