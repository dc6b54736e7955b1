#pragma once
// Private profile (INI) files: "[Section]" header lines followed by key=value
// lines; section and key names match without regard to letter case. A write
// changes one line or adds lines and leaves every other byte of the file as it was.
#include <QByteArray>
#include <QString>

namespace rtl {

// The value text of key in section, blanks around it removed; the empty text
// when the file, the section or the key is absent or the file cannot be read.
QString ReadProfileString(const QString& fileName, const QString& section, const QString& key);

// Sets key in section to value: an existing key is replaced where it stands, a
// missing key goes after the last non-blank line of its section, a missing
// section goes to the end of the file, a missing file is created. Raises
// EIniFileError "<fileName> に書き込めません" when the file cannot be written.
void WriteProfileString(const QString& fileName, const QString& section, const QString& key,
                        const QString& value);

// The same rules on a file image in memory.
QString ProfileValue(const QByteArray& content, const QString& section, const QString& key);
QByteArray WithProfileValue(const QByteArray& content, const QString& section, const QString& key,
                            const QString& value);

}  // namespace rtl
