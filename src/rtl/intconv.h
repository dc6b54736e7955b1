#pragma once
// Integer conversion: leading spaces, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may follow and
// the value must fit in a signed 32-bit integer.
#include <QString>

namespace rtl {

// Raises EConvertError when the text is not an integer.
qint32 StrToInt(const QString& text);
// Leaves value untouched and returns false when the text is not an integer.
bool TryStrToInt(const QString& text, qint32& value);
qint32 StrToIntDef(const QString& text, qint32 defaultValue);

}  // namespace rtl
