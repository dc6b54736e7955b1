#pragma once
// Building the character and battle databases from CSV lines.
#include <QStringList>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "rtl/datamodule.h"
#include "rtl/errors.h"
#include "rtl/progress.h"
#include "rtl/textfile.h"

namespace records {
class TBook;
class TRefItem;
}  // namespace records

namespace tools {

// Field index of a CSV line; a missing field raises the list's index error.
const QString& CsvField(const QStringList& fields, int index);

// A list index error of a short line with what a player needs after it: the
// file, the line (counting from 1) and how many fields a line must have.
QString CsvLineMessage(const QString& message, const QString& fileName, qint64 line,
                       int fieldsNeeded);
// Runs body, which reads lines of the file fileName; a list index error raised
// meanwhile gets the file and the line that lines gave last.
template <class Body>
void AtCsvLine(const QString& fileName, const rtl::TCsvSource& lines, int fieldsNeeded,
               Body&& body) {
  try {
    body();
  } catch (rtl::EListError& error) {
    error.SetMessage(CsvLineMessage(error.Message(), fileName, lines.Line(), fieldsNeeded));
    throw;
  }
}
inline constexpr int kCharaCsvFields = 4;
inline constexpr int kBattleCsvFields = 6;

// The refusal of a CSV file without any line, which would empty a database.
QString EmptyCsvMessage(const QString& fileName);

// Each build takes its lines one at a time and makes its records in a container
// of its own, so that a line that stops it, or an exception from a progress
// report, leaves every other book as it was. progress hears of every line done,
// out of lines.Count().

// One character record per line (groups in fields 0 to 2, the name in field 3),
// carrying "GazouPara" over from the record of the same name in currentBook.
// RFound is set by each line's search, so after a line that stops the build it
// holds the result of the line before. The returned container holds "Book_ID1".
std::unique_ptr<rtl::TDataModule> BuildCharaDatabase(rtl::TCsvSource& lines,
                                                     const records::TBook* currentBook,
                                                     records::TRefItem*& RFound,
                                                     const rtl::TProgressReport& progress = {});
std::unique_ptr<rtl::TDataModule> BuildCharaDatabase(const std::vector<QStringList>& lines,
                                                     const records::TBook* currentBook,
                                                     records::TRefItem*& RFound,
                                                     const rtl::TProgressReport& progress = {});

// A container with the book "Book_ID2" and one battle record per line: the
// formation in fields 1 to 5, the remarks in fields 6 and after, each followed
// by ",". A line without the fields 1 to 5 raises the list's index error; log
// receives each formation, in order, before its record is made.
std::unique_ptr<rtl::TDataModule> BuildBattleDatabase(
    rtl::TCsvSource& lines, const std::function<void(const QString&)>& log,
    const rtl::TProgressReport& progress = {});
std::unique_ptr<rtl::TDataModule> BuildBattleDatabase(
    const std::vector<QStringList>& lines, const std::function<void(const QString&)>& log,
    const rtl::TProgressReport& progress = {});

// The first start's character book: a record with "CharaName" field 3 for each
// line, appended to book, which container owns; log receives each name. A line
// without field 3 raises the list's index error and keeps the records of the
// lines before it; any other failure (an abandoned import, a lack of memory)
// takes back every record it added.
void ImportCharaNames(rtl::TCsvSource& lines, records::TBook& book, rtl::TComponent& container,
                      const std::function<void(const QString&)>& log,
                      const rtl::TProgressReport& progress = {});

// The message of a build that ran out of memory and changed nothing.
QString OutOfMemoryMessage(const QString& fileName);
// Runs a build from the file fileName; running out of memory ends it with
// EOutOfMemory, once the unwinding has given back what the build had taken.
template <class Build>
void WithinMemory(const QString& fileName, Build&& build) {
  try {
    build();
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory(OutOfMemoryMessage(fileName));
  }
}

// Puts the book named bookName that built holds, with everything else built
// owns, into container in place of container's book of that name, which is
// destroyed with its records. A name of built that container gives to a
// component that does not go with its book is refused with the naming error
// before anything changes. Returns the book now in container (none when built
// holds none).
records::TBook* ReplaceBook(rtl::TComponent& container, rtl::TComponent& built,
                            const QString& bookName);

// A container with a book "Book_ID2" holding, numbered from 1, a copy of each
// record's formation, remarks and screenshot. progress hears of every record copied.
std::unique_ptr<rtl::TDataModule> MakeRenumberedCopy(const records::TBook& book,
                                                     const rtl::TProgressReport& progress = {});

}  // namespace tools
