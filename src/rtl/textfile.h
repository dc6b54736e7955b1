#pragma once
// Text files: byte-order marks, the Japanese ANSI code page and CSV lines.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "strings.h"

namespace rtl {

// EF BB BF: UTF-8, FF FE: UTF-16LE, FE FF: UTF-16BE (the mark is dropped).
// Without a mark, valid UTF-8 that holds a sequence of three or four bytes (or
// no byte above 7F) is read as UTF-8, anything else as code page 932.
QString DecodeText(const QByteArray& bytes);

// The whole file decoded by DecodeText. Raises EFOpenError when the file
// cannot be opened. Its bytes are released once decoded.
QString ReadTextFile(const QString& path);

// Lines of comma-split fields, taken one at a time.
class TCsvSource {
 public:
  virtual ~TCsvSource() = default;
  // The fields of the next line; false after the last.
  virtual bool Next(QStringList& fields) = 0;
  // Lines in all.
  virtual qint64 Count() const = 0;
  // The line that Next gave last, counting from 1; 0 before the first.
  qint64 Line() const { return FLine; }

 protected:
  qint64 FLine = 0;
};

// A CSV text cut into lines and fields only as they are taken, so that memory
// holds the text and one line's fields, never every line at once.
class TCsvLines final : public TCsvSource {
 public:
  explicit TCsvLines(QString text) : FLines(std::move(text)) {}
  bool Next(QStringList& fields) override;
  qint64 Count() const override;

 private:
  TTextLines FLines;
  mutable qint64 FCount = -1;
};

// Lines already split, for callers that hold them in memory.
class TCsvRows final : public TCsvSource {
 public:
  explicit TCsvRows(const std::vector<QStringList>& rows) : FRows(rows) {}
  bool Next(QStringList& fields) override;
  qint64 Count() const override { return static_cast<qint64>(FRows.size()); }

 private:
  const std::vector<QStringList>& FRows;
  size_t FNext = 0;
};

// The whole file, decoded and cut into lines as a string list's whole text.
// Raises EFOpenError when the file cannot be opened.
std::vector<QString> ReadTextFileLines(const QString& path);

// Every line of the file cut into fields with the strict comma split.
std::vector<QStringList> ReadCsvFile(const QString& path);

}  // namespace rtl
