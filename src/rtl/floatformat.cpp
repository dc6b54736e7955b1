/*
 * Values are formatted by letting printf round to 15 significant digits, then laying out the digit
 * string in fixed or scientific form; when another separator is asked for, it is swapped in
 * afterwards.
 */
#include "floatformat.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rtl {

namespace {
constexpr int kDigits = 15;
}

QString FloatToStr(long double value, const QString& decimalSeparator) {
  QString text = FloatToStr(value);
  if (decimalSeparator != QLatin1String(".")) text.replace(u'.', decimalSeparator);
  return text;
}

QString UserDecimalSeparator() { return QLocale().decimalPoint(); }

QString FloatToStr(long double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (value == 0) return QStringLiteral("0");

  // printf rounds the exact binary value to 15 significant digits: "-d.ddddddddddddddde+XX".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Le", kDigits - 1, value);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  QByteArray digits;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);

  QByteArray out;
  if (negative) out += '-';
  // Example: 1234.5 prints as "1.23450000000000e+03", giving digits "12345" and exponent 3, so the
  // last branch yields "1234.5"; 0.00012 gives digits "12" and exponent -4, so the
  // negative-exponent branch yields "0.00012".
  if (exponent < -5 || exponent >= kDigits) {
    out += digits[0];
    if (digits.size() > 1) out += '.' + digits.mid(1);
    out += 'E' + QByteArray::number(exponent);
  } else if (exponent < 0) {
    out += "0." + QByteArray(-exponent - 1, '0') + digits;
  } else if (digits.size() <= exponent + 1) {
    out += digits + QByteArray(exponent + 1 - digits.size(), '0');
  } else {
    out += digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
  }
  return QString::fromLatin1(out);
}

}  // namespace rtl
