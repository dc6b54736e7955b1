#pragma once
// Text files: byte-order marks, the Japanese ANSI code page and CSV lines.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace rtl {

// EF BB BF: UTF-8, FF FE: UTF-16LE, FE FF: UTF-16BE (the mark is dropped).
// Without a mark, valid UTF-8 that holds a sequence of three or four bytes (or
// no byte above 7F) is read as UTF-8, anything else as code page 932.
QString DecodeText(const QByteArray& bytes);

// The whole file, decoded and cut into lines as a string list's whole text.
// Raises EFOpenError when the file cannot be opened.
std::vector<QString> ReadTextFileLines(const QString& path);

// Every line of the file cut into fields with the strict comma split.
std::vector<QStringList> ReadCsvFile(const QString& path);

}  // namespace rtl
