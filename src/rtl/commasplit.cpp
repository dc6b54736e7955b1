/*
 * Splits a text at commas into fields, where double quotes let a field hold commas and a doubled
 * quote stands for one quote. One scanner serves both modes. The strict mode keeps every
 * character. The loose mode skips blanks and control characters around fields and ends unquoted
 * fields at them.
 */
#include "commasplit.h"

namespace rtl {

namespace {

// Blanks here are codes 1 to 32; NUL is not one of them, so a loose scan stops at it.
inline bool IsBlank(char16_t c) { return c >= 1 && c <= 32; }

void SplitComma(QStringView text, bool loose, QStringList& fields) {
  fields.clear();
  const QChar* p = text.data();
  const qsizetype n = text.size();
  qsizetype i = 0;
  auto skipBlanks = [&] {
    if (loose)
      while (i < n && IsBlank(p[i].unicode())) ++i;
  };
  skipBlanks();
  while (i < n) {
    // A NUL ends a loose field but is never skipped: the loose text ends there.
    if (loose && p[i].unicode() == 0) break;
    if (p[i] == u'"') {
      // Runs between quotes are copied whole; a doubled quote stands for one.
      QString field;
      qsizetype start = ++i;
      bool closed = false;
      while (i < n && !closed) {
        if (p[i] != u'"') {
          ++i;
          continue;
        }
        field.append(p + start, i - start);
        if (i + 1 < n && p[i + 1] == u'"') {
          field += u'"';
          i += 2;
          start = i;
        } else {
          ++i;
          closed = true;
        }
      }
      // An unclosed quote takes the rest of the text as its field.
      if (!closed) field.append(p + start, i - start);
      fields.append(std::move(field));
    } else {
      const qsizetype start = i;
      while (i < n && p[i] != u',' && !(loose && p[i].unicode() <= 32)) ++i;
      fields.append(QString(p + start, i - start));
    }
    skipBlanks();
    if (i < n && p[i] == u',') {
      // A comma that is the last character yields a final empty field: "a," gives "a" and "".
      if (i == n - 1) fields.append(QString());
      ++i;
      skipBlanks();
    }
  }
}

}  // namespace

QStringList SplitCommaStrict(const QString& text) {
  QStringList fields;
  SplitComma(text, false, fields);
  return fields;
}

void SplitCommaStrict(QStringView text, QStringList& fields) { SplitComma(text, false, fields); }

QStringList SplitCommaLoose(const QString& text) {
  QStringList fields;
  SplitComma(text, true, fields);
  return fields;
}

}  // namespace rtl
