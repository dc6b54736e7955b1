#pragma once
// Comma split of a text into fields, with the double quote as quote character.
#include <QString>
#include <QStringList>

namespace rtl {

// Fields run between commas and keep every character, spaces included.
QStringList SplitCommaStrict(const QString& text);
// The same into fields, whose memory a loop over many lines reuses.
void SplitCommaStrict(QStringView text, QStringList& fields);
// Like the strict split, but control characters and blanks also end a field
// and are skipped around fields and commas.
QStringList SplitCommaLoose(const QString& text);

}  // namespace rtl
