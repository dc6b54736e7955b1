/*
 * Builds indented JSON text in FOut, two spaces per level. FHasItems holds one flag per open
 * object or array, so BeforeValue knows whether a comma is due, and FAfterKey keeps a value on its
 * key's line. For example BeginObject, Key("a"), Number(1), EndObject gives {, newline, two
 * spaces, "a": 1, newline, }, and a final newline.
 */
#include "jsonout.h"

#include <cmath>

namespace persistence {

void JsonOut::Indent() {
  FOut.append('\n');
  FOut.append(QByteArray(2 * static_cast<qsizetype>(FHasItems.size()), ' '));
}

void JsonOut::BeforeValue() {
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  // A value outside any container is the top level: no comma and no indent.
  if (FHasItems.empty()) return;
  if (FHasItems.back()) FOut.append(',');
  FHasItems.back() = true;
  Indent();
}

void JsonOut::Open(char bracket) {
  BeforeValue();
  FOut.append(bracket);
  FHasItems.push_back(false);
}

void JsonOut::Close(char bracket) {
  const bool hadItems = FHasItems.back();
  FHasItems.pop_back();
  // An empty container closes on the same line, as {} or [].
  if (hadItems) Indent();
  FOut.append(bracket);
  if (FHasItems.empty()) FOut.append('\n');
}

void JsonOut::Key(const QString& key) {
  BeforeValue();
  Quoted(key);
  FOut.append(": ");
  FAfterKey = true;
}

void JsonOut::Quoted(const QString& text) {
  FOut.append('"');
  const char16_t* p = QStringView(text).utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    // A high surrogate counts as a pair only when a low one follows; U+1F600, stored as D83D DE00,
    // becomes four UTF-8 bytes.
    const bool pair =
        c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF;
    if (c == u'"' || c == u'\\') {
      FOut.append('\\');
      FOut.append(static_cast<char>(c));
    } else if (c == u'\n') {
      FOut.append("\\n");
    } else if (c == u'\r') {
      FOut.append("\\r");
    } else if (c == u'\t') {
      FOut.append("\\t");
    } else if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF && !pair)) {
      // Control characters and lone surrogates as escapes keep the output valid UTF-8.
      FOut.append(
          QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0')).toLatin1());
    } else if (pair) {
      FOut.append(QStringView(p + i, 2).toUtf8());
      ++i;
    } else {
      FOut.append(QStringView(p + i, 1).toUtf8());
    }
  }
  FOut.append('"');
}

void JsonOut::String(const QString& value) {
  BeforeValue();
  Quoted(value);
}

void JsonOut::Number(qint64 value) {
  BeforeValue();
  FOut.append(QByteArray::number(value));
}

void JsonOut::Number(double value) {
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  BeforeValue();
  // Seventeen significant digits read back as the same double, so 0.1 prints as
  // 0.10000000000000001.
  FOut.append(QByteArray::number(value, 'g', 17));
}

void JsonOut::Bool(bool value) {
  BeforeValue();
  FOut.append(value ? "true" : "false");
}

void JsonOut::Null() {
  BeforeValue();
  FOut.append("null");
}

}  // namespace persistence
