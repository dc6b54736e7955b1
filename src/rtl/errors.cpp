/*
 * Implements the library's exception base, which keeps its message both as text and as UTF-8 for
 * what(). Also provides a one-pass %n formatter and helpers that throw the common errors.
 */
#include "errors.h"

namespace rtl {

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void Exception::SetMessage(const QString& message) {
  FMessage = message;
  // Both copies are updated so that what() keeps matching Message().
  FUtf8 = message.toUtf8();
}

QString MessageOf(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
  return QString::fromLocal8Bit(error.what());
}

QString Format(const char* pattern, std::initializer_list<QString> args) {
  const QString text = QString::fromUtf8(pattern);
  QString out;
  out.reserve(text.size() + 32);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Only one digit is read after %: with args a and b, "%1-%2" gives "a-b", while %0, or %3 with
    // two args, stays as written.
    if (c == u'%' && i + 1 < text.size() && text[i + 1].isDigit()) {
      const int n = text[i + 1].digitValue();
      if (n >= 1 && n <= static_cast<int>(args.size())) {
        out += *(args.begin() + (n - 1));
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

void RaiseListIndexError(qint64 index) {
  throw EListError(Format(msg::ListIndexError, {QString::number(index)}));
}
void RaiseRangeError() { throw ERangeError(QString::fromUtf8(msg::RangeError)); }
void RaiseIntOverflow() { throw EIntOverflow(QString::fromUtf8(msg::IntOverflow)); }
void RaiseInvalidCast() { throw EInvalidCast(QString::fromUtf8(msg::InvalidCast)); }

}  // namespace rtl
