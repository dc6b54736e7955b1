#pragma once
// The character book's parameter texts, converted once and kept between
// recognitions. Every use first compares the records' texts with the ones it
// converted, so no edit, build, load or merge can leave a stale conversion.
#include <QString>
#include <vector>

#include "analysis/GazouPara.h"

namespace records {
class TBook;
class TDataItem;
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
  // The lines of a record's two texts when they were converted.
  struct TSeen {
    const records::TDataItem* Record = nullptr;
    std::vector<QString> NameLines;
    std::vector<QString> ParaLines;
  };
  bool Unchanged(const std::vector<const records::TDataItem*>& records) const;

  std::vector<TSeen> FSeen;  // in book order, one per entry of FBook
  TParaBook FBook;
};

}  // namespace analysis
