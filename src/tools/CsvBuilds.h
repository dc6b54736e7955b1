#pragma once
// Building the character and battle databases from CSV lines.
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "rtl/datamodule.h"
#include "rtl/progress.h"

namespace records {
class TBook;
class TRefItem;
}  // namespace records

namespace tools {

// Field index of a CSV line; a missing field raises the list's index error.
const QString& CsvField(const QStringList& fields, int index);

// Reads fields first to last of every line, in order, before anything is
// built: the first missing one raises the list's index error with its index.
void CheckCsvFields(const std::vector<QStringList>& lines, int first, int last);
// The refusal of a CSV file without any line, which would empty a database.
QString EmptyCsvMessage(const QString& fileName);

// One character record per line (groups in fields 0 to 2, the name in field 3),
// carrying "GazouPara" over from the record of the same name in currentBook.
// RFound is set by each line's search, so after a line that stops the build it
// holds the result of the line before. The returned container holds "Book_ID1".
// progress hears of every line done.
std::unique_ptr<rtl::TDataModule> BuildCharaDatabase(const std::vector<QStringList>& lines,
                                                     const records::TBook* currentBook,
                                                     records::TRefItem*& RFound,
                                                     const rtl::TProgressReport& progress = {});

// Every line of a battle list holds the formation fields 1 to 5 (CheckCsvFields).
void CheckBattleLines(const std::vector<QStringList>& lines);
// Appends one battle record per line to book: formation in fields 1 to 5, the
// remarks in fields 6 and after, each followed by ",". log receives each formation,
// progress hears of every line done. Every line is checked first
// (CheckBattleLines): a short line adds nothing.
void ImportBattleLines(const std::vector<QStringList>& lines, records::TBook& book,
                       rtl::TComponent& container, const std::function<void(const QString&)>& log,
                       const rtl::TProgressReport& progress = {});

// A container with a book "Book_ID2" holding, numbered from 1, a copy of each
// record's formation, remarks and screenshot. progress hears of every record copied.
std::unique_ptr<rtl::TDataModule> MakeRenumberedCopy(const records::TBook& book,
                                                     const rtl::TProgressReport& progress = {});

}  // namespace tools
