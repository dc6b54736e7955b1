#pragma once
// Recording, deleting and merging battle records.
#include <QByteArray>
#include <QString>
#include <memory>

#include "rtl/progress.h"

namespace rtl {
class TComponent;
}
namespace records {
class TBook;
class TRefItem;
}  // namespace records

namespace battles {

struct BattleIndex;

// The record of that formation, made when missing, with its remarks and
// screenshot (a BMP file image, possibly empty) stored.
records::TRefItem* RecordBattle(records::TBook& book, rtl::TComponent& container,
                                const QString& formation, const QString& remarks,
                                const QByteArray& screenshot);
// Destroys the first record of that formation; false when there is none.
bool DeleteBattle(records::TBook& book, const QString& formation);

// A deleted battle record as it was: a copy that belongs to no container, its
// place in the book and its component name.
struct TDeletedBattle {
  std::shared_ptr<records::TRefItem> Copy;
  int Position = 0;
  QString Name;
};
// Like DeleteBattle, keeping what it destroys; null when there is no record.
std::shared_ptr<TDeletedBattle> DeleteBattleKeeping(records::TBook& book, const QString& formation);
// Puts the deleted record back at its place with its identifier, texts,
// binaries and, when still free, its name; returns the new record.
records::TRefItem* RestoreBattle(records::TBook& book, rtl::TComponent& container,
                                 const TDeletedBattle& deleted);
// Copies into book every record of the battle database file whose formation
// the index does not hold yet (letter case ignored); returns how many. The
// file is read into a temporary container that is destroyed on every path.
// bytesRead hears of the file's bytes as they are read, recordsMerged of every
// record of the file looked at. A file without a battle book raises the error
// of NoBattleBookMessage and adds nothing.
int MergeBattleFile(const QString& fileName, records::TBook& book, rtl::TComponent& container,
                    const BattleIndex& index, const rtl::TProgressReport& bytesRead = {},
                    const rtl::TProgressReport& recordsMerged = {});
QString NoBattleBookMessage(const QString& fileName);
// Reads a file chosen to merge into container. A file whose content the reader
// refuses raises the reader's error followed by what was chosen and what is
// expected: NoDatabaseMessage when it is no database file at all (a picture),
// DamagedMergeMessage when it is one that is damaged.
void ReadMergedFile(const QString& fileName, rtl::TComponent* container,
                    const rtl::TProgressReport& bytesRead = {});
QString NoDatabaseMessage(const QString& fileName);
QString DamagedMergeMessage(const QString& fileName);

}  // namespace battles
