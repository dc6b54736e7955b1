/*
 * Builds two lists in step, formations and remarks, from the top-level items of a battle book, and
 * derives the list text, the count text and the searches from them. A null book gives empty lists.
 * SearchFormation compares the whole text when no field is unknown; otherwise it counts how many
 * searched fields each stored formation contains.
 */
#include "BattleIndex.h"

#include "Formation.h"
#include "NearMatches.h"
#include "records/Book.h"
#include "rtl/commasplit.h"

namespace battles {

BattleIndex BuildBattleIndex(const records::TBook* book) {
  BattleIndex index;
  if (!book) return index;
  records::TKSNode* top = book->Items();
  index.DTekiList.reserve(top->Count());
  index.DMikataList.reserve(top->Count());
  for (int i = 0; i < top->Count(); ++i) {
    auto* record = dynamic_cast<records::TDataItem*>(top->Items(i));
    // An item that is not a data item still adds an empty entry to each list, so entry i stays
    // item i of the book.
    index.DTekiList << (record ? record->GetStringByName(QStringLiteral("party")) : QString());
    index.DMikataList << (record ? record->GetStringByName(QStringLiteral("Bikou")) : QString());
  }
  return index;
}

QString BattleListText(const BattleIndex& index) {
  static const QString kEnemy = QStringLiteral("敵,");
  static const QString kRemarks = QStringLiteral(",\u3000備考: ");
  QString text = QStringLiteral("メモ");
  // The final length is summed first so that one reserve holds every line: a newline, "敵,", the
  // formation, the remarks separator and the remarks.
  qsizetype size = text.size();
  for (qsizetype i = 0; i < index.DTekiList.size(); ++i)
    size += 1 + kEnemy.size() + index.DTekiList[i].size() + kRemarks.size() +
            index.DMikataList[i].size();
  text.reserve(size);
  for (qsizetype i = 0; i < index.DTekiList.size(); ++i) {
    text += u'\n';
    text += kEnemy;
    text += index.DTekiList[i];
    text += kRemarks;
    text += index.DMikataList[i];
  }
  return text;
}

QString BattleCountText(qsizetype count) {
  return QStringLiteral("登録Party数= ") + QString::number(count);
}

QString MemoText(QString text) {
  // CR LF must be replaced before lone CR, otherwise each CR LF would become two breaks;
  // "a\r\nb\rc" becomes "a\nb\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

QString PartialLine(const QString& formation, const QString& remarks) {
  return formation + QStringLiteral(", 備考：") + remarks;
}

SearchResult SearchFormation(const BattleIndex& index, const QString& formation) {
  SearchResult result;
  const QStringList fields = rtl::SplitCommaLoose(formation);
  const int unknowns = CountUnknownFields(fields);
  if (unknowns == 0) {
    result.exact = true;
    // indexOf compares the whole text, so case and spacing must match exactly; near matches are
    // looked for only when this finds nothing.
    result.hit = static_cast<int>(index.DTekiList.indexOf(formation));
    if (result.hit >= 0)
      result.remarks = index.DMikataList[result.hit];
    else
      result.near = FindNearMatches(index, formation);
    return result;
  }
  result.lines << QStringLiteral("部分的に一致する相手編成");
  // Five slots make a formation, however many fields the text has.
  const int required = 5 - unknowns;
  QStringList searched;
  for (const QString& field : fields)
    if (!field.isEmpty()) searched << field;
  for (qsizetype i = 0; i < index.DTekiList.size(); ++i) {
    const QString& stored = index.DTekiList[i];
    int hits = 0;
    for (const QString& field : searched)
      if (stored.contains(field)) ++hits;
    if (hits == required) result.lines << PartialLine(stored, index.DMikataList[i]);
  }
  return result;
}

}  // namespace battles
