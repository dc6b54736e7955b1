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

struct CharaBuild {
  std::unique_ptr<rtl::TDataModule> container;  // holds the book "Book_ID1"
  records::TRefItem* lastFound = nullptr;       // the current book's record of the last line
};

// One character record per line (groups in fields 0 to 2, the name in field 3),
// carrying "GazouPara" over from the record of the same name in currentBook.
// progress hears of every line done.
CharaBuild BuildCharaDatabase(const std::vector<QStringList>& lines,
                              const records::TBook* currentBook,
                              const rtl::TProgressReport& progress = {});

// Appends one battle record per line to book: formation in fields 1 to 5, the
// remarks in fields 6 and after, each followed by ",". log receives each formation,
// progress hears of every line done.
void ImportBattleLines(const std::vector<QStringList>& lines, records::TBook& book,
                       rtl::TComponent& container, const std::function<void(const QString&)>& log,
                       const rtl::TProgressReport& progress = {});

// A container with a book "Book_ID2" holding, numbered from 1, a copy of each
// record's formation, remarks and screenshot. progress hears of every record copied.
std::unique_ptr<rtl::TDataModule> MakeRenumberedCopy(const records::TBook& book,
                                                     const rtl::TProgressReport& progress = {});

}  // namespace tools
