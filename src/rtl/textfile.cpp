#include "textfile.h"

#include <QStringDecoder>
#include <cstring>

#include "ansi.h"
#include "commasplit.h"
#include "files.h"
#include "strings.h"

namespace rtl {

namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// longSequence tells whether a sequence of three or four bytes occurs.
bool IsValidUtf8(const QByteArray& bytes, bool& longSequence) {
  longSequence = false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Plain ASCII, eight bytes at a time.
    if (end - p >= 8) {
      quint64 word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int length;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end - p < length) return false;
    if (p[1] < low || p[1] > high) return false;
    for (int k = 2; k < length; ++k)
      if ((p[k] & 0xC0) != 0x80) return false;
    if (length > 2) longSequence = true;
    p += length;
  }
  return true;
}

bool IsAscii(const QByteArray& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
  const QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) return Decode(QStringConverter::Utf8, view.sliced(3));
  if (view.startsWith("\xFF\xFE")) return Decode(QStringConverter::Utf16LE, view.sliced(2));
  if (view.startsWith("\xFE\xFF")) return Decode(QStringConverter::Utf16BE, view.sliced(2));
  // Japanese text in UTF-8 takes three bytes a character, and code page 932's
  // double-byte lead bytes 81-9F are never valid UTF-8; but pairs of half-width
  // katakana (C2-DF followed by A1-BF) are. So text of two-byte sequences only
  // is taken as code page 932.
  bool longSequence = false;
  const bool utf8 = IsValidUtf8(bytes, longSequence);
  if (utf8 && (longSequence || IsAscii(bytes))) return QString::fromUtf8(bytes);
  return DecodeAnsi(view);
}

QString ReadTextFile(const QString& path) { return DecodeText(ReadWholeFile(path)); }

bool TCsvLines::Next(QStringList& fields) {
  QStringView line;
  if (!FLines.Next(line)) return false;
  ++FLine;
  SplitCommaStrict(line, fields);
  return true;
}

qint64 TCsvLines::Count() const {
  if (FCount < 0) FCount = FLines.Count();
  return FCount;
}

bool TCsvRows::Next(QStringList& fields) {
  if (FNext >= FRows.size()) return false;
  fields = FRows[FNext++];
  ++FLine;
  return true;
}

std::vector<QString> ReadTextFileLines(const QString& path) {
  return SplitLines(ReadTextFile(path));
}

std::vector<QStringList> ReadCsvFile(const QString& path) {
  TCsvLines lines(ReadTextFile(path));
  std::vector<QStringList> rows;
  rows.reserve(static_cast<size_t>(lines.Count()));
  QStringList fields;
  while (lines.Next(fields)) rows.push_back(fields);
  return rows;
}

}  // namespace rtl
