/*
 * Builds the character list of the teach dialog from the book's character records, filters that
 * list by words compared in a folded form, and maps a listed position back to its record. It also
 * checks a proposed new name, stores a parameter text, and inserts a new character record beside
 * the characters that share its leading group texts. TeachEntries and TeachRecord both walk
 * CharaRecords, so a position taken from FilterTeachEntries indexes the same order that
 * TeachRecord reads. The name check in TeachRecord rejects a position that has gone stale because
 * the book changed.
 */
#include "TeachIcon.h"

#include <QStringList>

#include "analysis/GazouPara.h"
#include "analysis/IconFeatures.h"
#include "analysis/ParaCache.h"
#include "records/Book.h"

namespace analysis {

namespace {

const QString kCharaName = QStringLiteral("CharaName");
const QString kGazouPara = QStringLiteral("GazouPara");
const std::array<QString, 3> kGroupNames = {
    QStringLiteral("CharaIdx1"), QStringLiteral("CharaIdx2"), QStringLiteral("CharaIdx3")};

// The form a text is compared in: compatibility forms (full-width letters,
// half-width katakana) unified, katakana as hiragana, letter case folded.
QString Folded(const QString& text) {
  // NFKC comes first, so half-width katakana are already in the main katakana block when the loop
  // runs. For example, half-width "ｱ" becomes U+30A2, and minus 0x60 gives U+3042 "あ".
  QString folded = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
  // Only U+30A1 to U+30F6 have hiragana forms 0x60 lower. Marks such as the prolonged sound mark
  // U+30FC stay as they are.
  for (QChar& c : folded)
    if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(c.unicode() - 0x60);
  return folded;
}

std::array<QString, 3> GroupsOf(const records::TDataItem& record) {
  std::array<QString, 3> groups;
  for (size_t i = 0; i < groups.size(); ++i) groups[i] = record.GetStringByName(kGroupNames[i]);
  return groups;
}

}  // namespace

bool IsTaughtPara(const QString& GazouPara) {
  std::vector<qint32> values;
  // The text must parse and also give exactly kFeatureCount values. A text that parses to any
  // other count counts as not taught.
  return ParseGazouPara(GazouPara, values) && values.size() == size_t(kFeatureCount);
}

std::vector<TTeachEntry> TeachEntries(const records::TBook* book) {
  std::vector<TTeachEntry> entries;
  for (const records::TDataItem* record : CharaRecords(book))
    entries.push_back({record->GetStringByName(kCharaName), GroupsOf(*record),
                       IsTaughtPara(record->GetStringByName(kGazouPara))});
  return entries;
}

bool TeachFilterMatches(const TTeachEntry& entry, const QString& filter) {
  // NFKC turns the full-width space U+3000 into U+0020, so words typed with full-width spaces also
  // split here.
  const QStringList words = Folded(filter).split(QChar(u' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return true;
  // The texts are joined with line breaks, so a word without a line break cannot match across the
  // end of the name and the start of a group.
  const QString haystack = Folded(entry.Name + u'\n' + entry.Groups[0] + u'\n' + entry.Groups[1] +
                                  u'\n' + entry.Groups[2]);
  for (const QString& word : words)
    if (!haystack.contains(word)) return false;
  return true;
}

std::vector<int> FilterTeachEntries(const std::vector<TTeachEntry>& entries,
                                    const QString& filter) {
  std::vector<int> shown;
  for (size_t i = 0; i < entries.size(); ++i)
    if (TeachFilterMatches(entries[i], filter)) shown.push_back(int(i));
  return shown;
}

records::TDataItem* TeachRecord(const records::TBook* book, int position, const QString& name) {
  const std::vector<const records::TDataItem*> records = CharaRecords(book);
  if (position < 0 || size_t(position) >= records.size()) return nullptr;
  const records::TDataItem* record = records[position];
  // If the book changed after the listing, this position may hold another character. In that case
  // the result is null, not the wrong record.
  if (record->GetStringByName(kCharaName) != name) return nullptr;
  // CharaRecords yields const pointers, but callers edit the returned record through
  // StoreIconPara.
  return const_cast<records::TDataItem*>(record);
}

void StoreIconPara(records::TDataItem& record, const QString& GazouPara) {
  record.SetTextByName(kGazouPara, GazouPara);
}

QString NewCharaRefusal(const records::TBook* book, const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("キャラの名前を入力してください。");
  // A comma would split the formation text; the unknown mark is no character.
  if (trimmed.contains(u',') || trimmed.contains(u'"'))
    return QStringLiteral(
        "キャラの名前にカンマ（,）と二重引用符（\"）は使えません。"
        "別の名前を入力してください。");
  // These checks run on the trimmed text, the same text AddTaughtChara stores as the name.
  if (trimmed == QStringLiteral("未登録"))
    return QStringLiteral("「未登録」はキャラの名前に使えません。別の名前を入力してください。");
  // Without a book, the duplicate check is skipped.
  if (book && book->FindChildByText(kCharaName, trimmed))
    return QStringLiteral("「%1」はすでに登録されています。一覧から選んでください。").arg(trimmed);
  return QString();
}

records::TRefItem* AddTaughtChara(records::TBook& book, rtl::TComponent& container,
                                  const QString& name, const std::array<QString, 3>& groups,
                                  const QString& GazouPara) {
  std::array<QString, 3> trimmed;
  for (size_t i = 0; i < groups.size(); ++i) trimmed[i] = groups[i].trimmed();
  // After the last character sharing the most leading group texts: the tree
  // groups only characters that follow each other in the book.
  int position = -1;
  size_t best = 0;
  const records::TKSNode* items = book.Items();
  for (int i = 0; i < items->Count(); ++i) {
    const auto* record = dynamic_cast<const records::TDataItem*>(items->GetItem(i));
    if (!record) continue;
    const std::array<QString, 3> groups = GroupsOf(*record);
    size_t shared = 0;
    while (shared < groups.size() && groups[shared] == trimmed[shared]) ++shared;
    // Counting stops at the first differing group, and at least the first group must match.
    // Because ties use >=, the later record wins. Example: groups (x,y,z) at 0, (x,y,w) at 1 and
    // (x,q,r) at 2, with new groups (x,y,v), share 2, 2 and 1, so the new record goes to position
    // 2.
    if (shared > 0 && shared >= best) {
      best = shared;
      position = i + 1;
    }
  }
  auto* record = new records::TRefItem(&container);
  // The record is appended first. SetItemIndex later moves it only when some record shared the
  // first group; otherwise it stays at the end.
  book.Add(record);
  for (size_t i = 0; i < trimmed.size(); ++i) record->AddDocument(kGroupNames[i], trimmed[i]);
  record->AddDocument(kCharaName, name.trimmed());
  record->AddDocument(kGazouPara, GazouPara);
  record->SetSelected(true);
  if (position >= 0) record->SetItemIndex(position);
  return record;
}

}  // namespace analysis
