/*
 * Signed 32-bit integers are parsed by hand; StrToInt and StrToIntDef both rest on TryStrToInt,
 * raising EConvertError or returning the default when it fails.
 */
#include "intconv.h"

#include "errors.h"

namespace rtl {

namespace {

// Returns the digit's value in base 10 or 16, or -1 for any other character, which makes the parse
// fail.
int DigitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (hex && c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (hex && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

bool TryStrToInt(const QString& text, qint32& value) {
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && p[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (p[i] == u'+' || p[i] == u'-')) {
    negative = p[i] == u'-';
    ++i;
  }
  bool hex = false;
  if (i < n && (p[i] == u'$' || p[i] == u'x' || p[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && p[i] == u'0' && (p[i + 1] == u'x' || p[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // An empty text, spaces only, or a sign or hex prefix with no digits after it fails here.
  if (i == n) return false;
  // The magnitude may reach 2^31 only for a negative value.
  const quint64 limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  const quint64 base = hex ? 16 : 10;
  quint64 magnitude = 0;
  for (; i < n; ++i) {
    const int digit = DigitValue(p[i].unicode(), hex);
    if (digit < 0) return false;
    magnitude = magnitude * base + static_cast<quint64>(digit);
    // Checking after each digit keeps quint64 far from overflow. Example: "-2147483648" reaches
    // exactly the negative limit and passes, while "2147483648" exceeds the positive one;
    // "$FFFFFFFF" fails too, since hex never wraps into negatives.
    if (magnitude > limit) return false;
  }
  value = negative ? static_cast<qint32>(-static_cast<qint64>(magnitude))
                   : static_cast<qint32>(magnitude);
  return true;
}

qint32 StrToInt(const QString& text) {
  qint32 value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError(Format(msg::InvalidInteger, {text}));
  return value;
}

qint32 StrToIntDef(const QString& text, qint32 defaultValue) {
  qint32 value = defaultValue;
  return TryStrToInt(text, value) ? value : defaultValue;
}

}  // namespace rtl
