#include "BattleEdits.h"

#include <memory>

#include "BattleIndex.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"
#include "rtl/files.h"

namespace battles {

namespace {
const QString kParty = QStringLiteral("party");
}

records::TRefItem* RecordBattle(records::TBook& book, rtl::TComponent& container,
                                const QString& formation, const QString& remarks,
                                const QByteArray& screenshot) {
  auto* record = dynamic_cast<records::TRefItem*>(book.FindChildByText(kParty, formation));
  if (!record) {
    record = new records::TRefItem(&container);
    book.Add(record);
    record->AddDocument(kParty, formation);
  }
  record->SetTextByName(QStringLiteral("Bikou"), remarks);
  rtl::TMemoryStream stream(screenshot);
  record->SetRichTextByName(QStringLiteral("PartyImage"), stream, QString());
  return record;
}

bool DeleteBattle(records::TBook& book, const QString& formation) {
  records::TDataItem* record = book.FindChildByText(kParty, formation);
  delete record;
  return record != nullptr;
}

QString NoBattleBookMessage(const QString& fileName) {
  return rtl::Format("ファイル %1 には編成データベースがないため、追加しませんでした",
                     {rtl::ShownPath(fileName)});
}

std::shared_ptr<TDeletedBattle> DeleteBattleKeeping(records::TBook& book,
                                                    const QString& formation) {
  auto* record = dynamic_cast<records::TRefItem*>(book.FindChildByText(kParty, formation));
  if (!record) return nullptr;
  auto deleted = std::make_shared<TDeletedBattle>();
  deleted->Copy = std::make_shared<records::TRefItem>(nullptr);
  deleted->Copy->Assign(record);
  deleted->Position = record->GetItemIndex();
  deleted->Name = record->Name();
  delete record;
  return deleted;
}

records::TRefItem* RestoreBattle(records::TBook& book, rtl::TComponent& container,
                                 const TDeletedBattle& deleted) {
  auto* record = new records::TRefItem(&container);
  book.Add(record);
  record->Assign(deleted.Copy.get());
  if (!container.FindComponent(deleted.Name)) record->SetName(deleted.Name);
  record->SetItemIndex(deleted.Position);
  return record;
}

int MergeBattleFile(const QString& fileName, records::TBook& book, rtl::TComponent& container,
                    const BattleIndex& index, const rtl::TProgressReport& bytesRead,
                    const rtl::TProgressReport& recordsMerged) {
  rtl::TStringSet known;
  known.reserve(index.DTekiList.size());
  for (const QString& formation : index.DTekiList) known.insert(formation.toCaseFolded());

  auto other = std::make_unique<rtl::TDataModule>(nullptr);
  persistence::ReadComponentResFile(fileName, other.get(), bytesRead);
  auto* otherBook = records::FindBook(other.get(), QStringLiteral("Book_ID2"));
  // A file of another kind (a character database chosen by mistake) is no source.
  if (!otherBook) throw rtl::EGeneralError(NoBattleBookMessage(fileName));
  int added = 0;
  records::TKSNode* top = otherBook->Items();
  const qint64 total = top->Count();
  for (int i = 0; i < top->Count(); ++i) {
    rtl::Report(recordsMerged, i, total);
    auto* source = dynamic_cast<records::TRefItem*>(top->Items(i));
    if (!source) continue;
    const QString formation = source->GetStringByName(kParty);
    if (formation.isEmpty() || known.contains(formation.toCaseFolded())) continue;
    auto* copy = new records::TRefItem(&container);
    book.Add(copy);
    copy->Assign(source);
    ++added;
  }
  rtl::Report(recordsMerged, total, total);
  return added;
}

}  // namespace battles
