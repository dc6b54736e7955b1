#pragma once
// The battle index: the formation text and the remarks of every battle record,
// in book order, and the searches over it.
#include <QString>
#include <QStringList>
#include <vector>

namespace records {
class TBook;
}

namespace battles {

struct BattleIndex {
  QStringList DTekiList;    // "party" of each record
  QStringList DMikataList;  // "Bikou" of each record, parallel to DTekiList
};

BattleIndex BuildBattleIndex(const records::TBook* book);
// The battle list: "メモ" and one line per record.
QString BattleListText(const BattleIndex& index);
QString BattleCountText(qsizetype count);
// A stored text as the memo controls show it: lines broken at "\n" only.
QString MemoText(QString text);

// A recorded formation that shares some of the five searched characters.
struct NearMatch {
  int entry = -1;  // position in the battle index
  int shared = 0;  // characters of the searched five it holds
};

struct SearchResult {
  bool exact = false;
  int hit = -1;       // exact search: the first equal entry, or -1
  QString remarks;    // exact search: the remarks of the hit
  QStringList lines;  // partial search: heading and matching lines
  // Exact search without a hit: the formations that share most of the five
  // (FindNearMatches), an addition that changes nothing above.
  std::vector<NearMatch> near;
};

// A line of the partial search: the formation, ", 備考：" and the remarks.
QString PartialLine(const QString& formation, const QString& remarks);

// Exact search when every field is known, otherwise the partial search.
SearchResult SearchFormation(const BattleIndex& index, const QString& formation);

}  // namespace battles
