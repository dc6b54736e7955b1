#pragma once
// The character book's parameter texts, converted once and kept between
// recognitions. Every use first checks the change stamps of the book's record
// list, of each record's named texts and of the two texts' lines; only when
// one changed are the texts compared with the ones converted. So no edit,
// build, load or merge can leave a stale conversion.
#include <QString>
#include <vector>

#include "analysis/GazouPara.h"

namespace records {
class TBook;
class TDataItem;
class TKSNode;
class TTextList;
}  // namespace records

namespace analysis {

// The data items of the book's record list, in book order (none without a book).
std::vector<const records::TDataItem*> CharaRecords(const records::TBook* book);

class TCharaParaCache {
 public:
  // The book's records as CharaCandidates lists them, converted; a record whose
  // "CharaName" and "GazouPara" are unchanged keeps its conversion.
  const TParaBook& Refresh(const records::TBook* book);

 private:
  // A text of a record as last seen: the entry and the stamp of its lines.
  struct TSeenText {
    const records::TTextList* Text = nullptr;
    quint64 Stamp = 0;
  };
  // The lines of a record's two texts when they were converted.
  struct TSeen {
    const records::TDataItem* Record = nullptr;
    std::vector<QString> NameLines;
    std::vector<QString> ParaLines;
    quint64 TextsStamp = 0;  // of the record's named texts
    TSeenText Name;
    TSeenText Para;
  };
  bool Unchanged(const std::vector<const records::TDataItem*>& records) const;
  bool StampsUnchanged(const records::TBook* book) const;
  void NoteStamps(const records::TBook* book);

  std::vector<TSeen> FSeen;  // in book order, one per entry of FBook
  TParaBook FBook;
  // The book's record list and its stamp when FSeen was last brought up to date.
  const records::TKSNode* FItems = nullptr;
  quint64 FItemsStamp = 0;
};

}  // namespace analysis
