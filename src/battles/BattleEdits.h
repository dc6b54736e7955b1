#pragma once
// Recording, deleting and merging battle records.
#include <QByteArray>
#include <QString>
#include <QStringList>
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
// place in the book, its component name and the book it was deleted from.
struct TDeletedBattle {
  std::shared_ptr<records::TRefItem> Copy;
  int Position = 0;
  QString Name;
  quint64 Book = 0;  // the book's Identity()
};
// Like DeleteBattle, keeping what it destroys; null when there is no record.
std::shared_ptr<TDeletedBattle> DeleteBattleKeeping(records::TBook& book, const QString& formation);
// Why the deleted record cannot go back into book, or an empty text when it
// can: book is not the one it was deleted from (an import or a load replaced
// it), or its formation was recorded again since, and a second record of one
// formation would hide the newer one from search, update and delete.
QString RestoreRefusal(const records::TBook& book, const TDeletedBattle& deleted);
// Puts the deleted record back at its place with its texts, binaries and,
// when still free, its identifier and its name; returns the new record, or
// null, changing nothing, when RestoreRefusal gives a reason.
records::TRefItem* RestoreBattle(records::TBook& book, rtl::TComponent& container,
                                 const TDeletedBattle& deleted);
// The stored screenshot ("PartyImage") of the first record of that formation;
// empty when there is none.
QByteArray StoredScreenshot(const records::TBook& book, const QString& formation);
// The lines that the program itself put into the remarks memo (the notices of
// a search, a delete or a merge), so that recording does not store them as the
// player's remarks.
class TProgramLines {
 public:
  void Clear() { FLines.clear(); }
  void Add(const QString& line) { FLines.append(line); }
  // The memo's whole text (lines ending in CR LF) without one line equal to
  // each program line: the player's own lines, typed before, between or after
  // them or into one of them, all stay. The text unchanged when it holds none.
  QString Remarks(const QString& wholeText) const;

 private:
  QStringList FLines;
};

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
