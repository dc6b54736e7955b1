#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>
#include <vector>

#include "errors.h"
#include "files.h"

namespace rtl {

namespace {

struct Line {
  QByteArray body;  // without its line break
  QByteArray eol;   // "\r\n", "\n", "\r" or empty for a last line without one
};

std::vector<Line> SplitLines(const QByteArray& content) {
  std::vector<Line> lines;
  qsizetype start = 0;
  const qsizetype n = content.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = content[i];
    if (c != '\n' && c != '\r') continue;
    const qsizetype eolLength = (c == '\r' && i + 1 < n && content[i + 1] == '\n') ? 2 : 1;
    lines.push_back({content.mid(start, i - start), content.mid(i, eolLength)});
    i += eolLength - 1;
    start = i + 1;
  }
  if (start < n) lines.push_back({content.mid(start), QByteArray()});
  return lines;
}

QByteArray JoinLines(const std::vector<Line>& lines) {
  QByteArray out;
  for (const Line& line : lines) out += line.body + line.eol;
  return out;
}

QString Decode(const QByteArray& body, bool first) {
  // QString::fromUtf8 drops a byte-order mark at the start of every line; only
  // the file's first line may carry one, elsewhere it is part of the text.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder.decode(body);
  if (first && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text.trimmed();
}

// The section name of a header line, or nothing for any other line.
std::optional<QString> SectionName(const QString& text) {
  if (!text.startsWith(u'[')) return std::nullopt;
  const qsizetype close = text.indexOf(u']');
  return (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where a section's lines lie: the header at `header`, its body up to `end`.
struct SectionPos {
  qsizetype header = -1;
  qsizetype end = -1;
};

SectionPos FindSection(const std::vector<Line>& lines, const QString& section) {
  SectionPos pos;
  for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
    const auto name = SectionName(Decode(lines[i].body, i == 0));
    if (!name) continue;
    if (pos.header >= 0) {
      pos.end = i;
      return pos;
    }
    if (SameName(*name, section)) pos.header = i;
  }
  if (pos.header >= 0) pos.end = static_cast<qsizetype>(lines.size());
  return pos;
}

// The key line of a section: its index and the key as the file spells it.
struct KeyPos {
  qsizetype index = -1;
  QString spelling;
  QString value;
};

KeyPos FindKey(const std::vector<Line>& lines, const SectionPos& section, const QString& key) {
  for (qsizetype i = section.header + 1; i < section.end; ++i) {
    const QString text = Decode(lines[i].body, false);
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) continue;
    const QString name = text.left(eq).trimmed();
    if (SameName(name, key)) return {i, name, text.mid(eq + 1).trimmed()};
  }
  return {};
}

QByteArray FileEol(const std::vector<Line>& lines) {
  if (!lines.empty() && !lines.front().eol.isEmpty()) return lines.front().eol;
  return QByteArrayLiteral("\r\n");
}

}  // namespace

QString ProfileValue(const QByteArray& content, const QString& section, const QString& key) {
  const std::vector<Line> lines = SplitLines(content);
  const SectionPos pos = FindSection(lines, section);
  if (pos.header < 0) return QString();
  return FindKey(lines, pos, key).value;
}

QByteArray WithProfileValue(const QByteArray& content, const QString& section, const QString& key,
                            const QString& value) {
  std::vector<Line> lines = SplitLines(content);
  const QByteArray eol = FileEol(lines);
  const SectionPos pos = FindSection(lines, section);
  if (pos.header >= 0) {
    const KeyPos found = FindKey(lines, pos, key);
    if (found.index >= 0) {
      lines[found.index].body = (found.spelling + u'=' + value).toUtf8();
      return JoinLines(lines);
    }
    qsizetype last = pos.header;
    for (qsizetype i = pos.header + 1; i < pos.end; ++i)
      if (!Decode(lines[i].body, false).isEmpty()) last = i;
    if (lines[last].eol.isEmpty()) lines[last].eol = eol;
    lines.insert(lines.begin() + last + 1, Line{(key + u'=' + value).toUtf8(), eol});
    return JoinLines(lines);
  }
  if (!lines.empty() && lines.back().eol.isEmpty()) lines.back().eol = eol;
  lines.push_back({(u'[' + section + u']').toUtf8(), eol});
  lines.push_back({(key + u'=' + value).toUtf8(), eol});
  return JoinLines(lines);
}

QString ReadProfileString(const QString& fileName, const QString& section, const QString& key) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return ProfileValue(file.readAll(), section, key);
}

void WriteProfileString(const QString& fileName, const QString& section, const QString& key,
                        const QString& value) {
  QByteArray content;
  QFile existing(fileName);
  if (existing.exists()) {
    if (!existing.open(QIODevice::ReadOnly))
      throw EIniFileError(Format(msg::IniWriteError, {ShownPath(fileName)}));
    content = existing.readAll();
    existing.close();
  }
  const QByteArray updated = WithProfileValue(content, section, key, value);
  // The whole file goes through a temporary beside it, so a failed write never
  // leaves half a settings file behind.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(updated) != updated.size() || !file.commit())
    throw EIniFileError(Format(msg::IniWriteError, {ShownPath(fileName)}));
}

}  // namespace rtl
