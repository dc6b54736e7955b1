/*
 * Keeps the converted parameter texts of a book's data items between calls to Refresh and redoes
 * only what changed. Refresh first compares stored pointers and change stamps (StampsUnchanged).
 * On a mismatch it lists the records again and compares their CharaName and GazouPara lines with
 * those kept in FSeen (Unchanged). Only when those differ does it rebuild, reusing the conversion
 * of each record whose GazouPara lines are equal. FSeen and FBook's entries stay parallel, one per
 * record in book order, and NoteStamps runs after FSeen is final so that the next fast check
 * compares fresh stamps.
 */
#include "ParaCache.h"

#include <unordered_map>

#include "records/Book.h"

namespace analysis {

namespace {

const QString kCharaName = QStringLiteral("CharaName");
const QString kGazouPara = QStringLiteral("GazouPara");

// Equal lines make an equal text, and a record without the text reads as one
// without lines: both read as the empty text.
std::vector<QString> Lines(const records::TDataItem& record, const QString& name) {
  std::vector<QString> lines;
  if (const records::TTextList* text = record.FindText(name)) {
    const rtl::TStringList& strings = *text->Strings();
    lines.reserve(strings.Count());
    for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings.Get(i));
  }
  return lines;
}

bool SameLines(const records::TDataItem& record, const QString& name,
               const std::vector<QString>& lines) {
  const records::TTextList* text = record.FindText(name);
  // No text means zero lines, so it matches a stored empty list.
  const int count = text ? text->Strings()->Count() : 0;
  if (static_cast<size_t>(count) != lines.size()) return false;
  for (int i = 0; i < count; ++i)
    if (text->Strings()->Get(i) != lines[i]) return false;
  return true;
}

}  // namespace

std::vector<const records::TDataItem*> CharaRecords(const records::TBook* book) {
  std::vector<const records::TDataItem*> records;
  if (!book || !book->Items()) return records;
  const records::TKSNode* items = book->Items();
  records.reserve(items->Count());
  // The dynamic_cast skips nodes of the record list that are not data items, so indexes here need
  // not match the book's item indexes.
  for (int i = 0; i < items->Count(); ++i)
    if (const auto* record = dynamic_cast<const records::TDataItem*>(items->GetItem(i)))
      records.push_back(record);
  return records;
}

bool TCharaParaCache::Unchanged(const std::vector<const records::TDataItem*>& records) const {
  if (records.size() != FSeen.size()) return false;
  for (size_t i = 0; i < records.size(); ++i) {
    const TSeen& seen = FSeen[i];
    if (seen.Record != records[i] || !SameLines(*records[i], kGazouPara, seen.ParaLines) ||
        !SameLines(*records[i], kCharaName, seen.NameLines))
      return false;
  }
  return true;
}

bool TCharaParaCache::StampsUnchanged(const records::TBook* book) const {
  const records::TKSNode* items = book ? book->Items() : nullptr;
  // A different record-list node or child stamp means records may have been added, removed or
  // freed, so the per-record stamps below are not read.
  if (!items || items != FItems || items->ChildStamp() != FItemsStamp) return false;
  // The record list is the same, so every record seen is still alive; an
  // unchanged stamp of its texts keeps every entry seen alive and found first.
  auto same = [](const TSeenText& seen) {
    // A text absent when noted has no stamp of its own; its appearing is caught by the record's
    // TextsStamp.
    return !seen.Text || seen.Text->Strings()->Stamp() == seen.Stamp;
  };
  for (const TSeen& seen : FSeen)
    if (seen.Record->TextList()->Stamp() != seen.TextsStamp || !same(seen.Name) || !same(seen.Para))
      return false;
  return true;
}

void TCharaParaCache::NoteStamps(const records::TBook* book) {
  auto seenText = [](const records::TDataItem& record, const QString& name) {
    const records::TTextList* text = record.FindText(name);
    return TSeenText{text, text ? text->Strings()->Stamp() : 0};
  };
  for (TSeen& seen : FSeen) {
    seen.TextsStamp = seen.Record->TextList()->Stamp();
    seen.Name = seenText(*seen.Record, kCharaName);
    seen.Para = seenText(*seen.Record, kGazouPara);
  }
  FItems = book ? book->Items() : nullptr;
  FItemsStamp = FItems ? FItems->ChildStamp() : 0;
}

const TParaBook& TCharaParaCache::Refresh(const records::TBook* book) {
  if (StampsUnchanged(book)) return FBook;
  // Cleared so that, if anything below throws, the next call cannot take the stamp shortcut.
  FItems = nullptr;
  const std::vector<const records::TDataItem*> records = CharaRecords(book);
  if (Unchanged(records)) {
    NoteStamps(book);
    return FBook;
  }
  // Emptied first: should the rebuild fail, the next use starts afresh.
  const std::vector<TSeen> before = std::move(FSeen);
  FSeen.clear();
  std::vector<TParaEntry> converted = FBook.TakeEntries();
  std::unordered_map<const records::TDataItem*, size_t> previous;
  // emplace keeps the first index if a record pointer repeats.
  for (size_t i = 0; i < before.size(); ++i) previous.emplace(before[i].Record, i);

  std::vector<TSeen> seen;
  std::vector<TParaEntry> entries;
  seen.reserve(records.size());
  entries.reserve(records.size());
  for (const records::TDataItem* record : records) {
    TSeen now;  // stamped once the whole book is converted
    now.Record = record;
    now.NameLines = Lines(*record, kCharaName);
    now.ParaLines = Lines(*record, kGazouPara);
    const QString name = record->GetStringByName(kCharaName);
    const auto it = previous.find(record);
    // Only the GazouPara lines decide reuse: a record whose CharaName alone changed keeps its
    // converted entry and just takes the new name.
    if (it != previous.end() && before[it->second].ParaLines == now.ParaLines) {
      TParaEntry entry = std::move(converted[it->second]);
      entry.CharaName = name;
      entries.push_back(std::move(entry));
    } else {
      entries.push_back(ConvertPara({name, record->GetStringByName(kGazouPara)}));
    }
    seen.push_back(std::move(now));
  }
  FBook = TParaBook(std::move(entries));
  FSeen = std::move(seen);
  NoteStamps(book);
  return FBook;
}

}  // namespace analysis
