#pragma once
// The general floating-point format of values shown to the user or logged.
#include <QString>

namespace rtl {

// The value rounded to 15 significant digits, trailing zeros and a trailing
// separator dropped; fixed notation for decimal exponents -5 to 14, otherwise
// scientific ("1.5E-7", "1E15"). NaN gives "NAN", infinities "INF" and "-INF".
// The decimal separator is "." unless given.
QString FloatToStr(long double value);
QString FloatToStr(long double value, const QString& decimalSeparator);

// The user's decimal separator, from the locale settings (QLocale's default).
QString UserDecimalSeparator();

}  // namespace rtl
