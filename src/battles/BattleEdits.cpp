/*
 * Keeps a battle book's records, each found by its "party" formation text. RecordBattle creates or
 * updates a record, and DeleteBattle removes one. DeleteBattleKeeping first saves a copy that no
 * container owns, along with the record's position, name and book identity; RestoreBattle puts
 * that copy back when RestoreRefusal finds no objection. MergeBattleFile reads another file into a
 * temporary module through ReadMergedFile and copies in the records whose formation the index
 * lacks. TProgramLines removes the program's own notices from the remarks text before it is
 * recorded.
 */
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
// Name of the field that holds the formation text; every lookup in this file goes by it.
const QString kParty = QStringLiteral("party");
}

records::TRefItem* RecordBattle(records::TBook& book, rtl::TComponent& container,
                                const QString& formation, const QString& remarks,
                                const QByteArray& screenshot) {
  // An existing record of the formation is updated in place, so recording the same formation again
  // overwrites its remarks and screenshot instead of adding a second record.
  auto* record = dynamic_cast<records::TRefItem*>(book.FindChildByText(kParty, formation));
  if (!record) {
    record = new records::TRefItem(&container);
    book.Add(record);
    record->AddDocument(kParty, formation);
  }
  record->SetTextByName(QStringLiteral("Bikou"), remarks);
  // An empty screenshot is not skipped: it goes in as an empty stream.
  rtl::TMemoryStream stream(screenshot);
  record->SetRichTextByName(QStringLiteral("PartyImage"), stream, QString());
  return record;
}

bool DeleteBattle(records::TBook& book, const QString& formation) {
  records::TDataItem* record = book.FindChildByText(kParty, formation);
  // Deleting a null pointer does nothing, so a missing formation changes nothing; the pointer is
  // only compared afterwards, never used.
  delete record;
  return record != nullptr;
}

QString NoBattleBookMessage(const QString& fileName) {
  return rtl::Format("ファイル %1 には編成データベースがないため、追加しませんでした",
                     {rtl::ShownPath(fileName)});
}

void ReadMergedFile(const QString& fileName, rtl::TComponent* container,
                    const rtl::TProgressReport& bytesRead) {
  // A file that cannot be opened or read names itself already; one whose
  // content is refused gets, after the reader's own words, what was chosen and
  // what is expected.
  bool isDatabase = false;
  // isDatabase turns true only once the header check passes. A failing header check therefore gets
  // NoDatabaseMessage, and a failure while reading the body gets DamagedMergeMessage.
  try {
    persistence::CheckResourceFileHead(fileName);
    isDatabase = true;
    persistence::ReadComponentResFile(fileName, container, bytesRead);
  } catch (const rtl::EFOpenError&) {
    throw;
  } catch (const rtl::EFileReadError&) {
    throw;
  } catch (rtl::Exception& error) {
    // The error is caught by reference, so the longer message travels with the same object that
    // the bare throw rethrows.
    error.SetMessage(error.Message() + u'\n' +
                     (isDatabase ? DamagedMergeMessage(fileName) : NoDatabaseMessage(fileName)));
    throw;
  }
}

QString NoDatabaseMessage(const QString& fileName) {
  return rtl::Format(
      "選んだファイル %1 はデータベースファイルではありません。"
      "ここでは、このプログラムの対戦記録のデータベース（Party.dfm、またはそのバックアップの "
      "Party.bak・party.ba1 など）を選んでください。何も追加していません。",
      {rtl::ShownPath(fileName)});
}

QString DamagedMergeMessage(const QString& fileName) {
  return rtl::Format(
      "選んだファイル %1 はデータベースファイルですが、途中が壊れているため読み込めません。"
      "何も追加していません。そのファイルのバックアップ（Party.bak・party.ba1 など）があれば、"
      "そちらを選んでください。",
      {rtl::ShownPath(fileName)});
}

std::shared_ptr<TDeletedBattle> DeleteBattleKeeping(records::TBook& book,
                                                    const QString& formation) {
  auto* record = dynamic_cast<records::TRefItem*>(book.FindChildByText(kParty, formation));
  if (!record) return nullptr;
  auto deleted = std::make_shared<TDeletedBattle>();
  // The copy belongs to no container and is held by shared_ptr, so it lives on after the record is
  // destroyed below.
  deleted->Copy = std::make_shared<records::TRefItem>(nullptr);
  deleted->Copy->Assign(record);
  // Position, name and book identity are read before the delete, because the record is gone
  // afterwards.
  deleted->Position = record->GetItemIndex();
  deleted->Name = record->Name();
  deleted->Book = book.Identity();
  delete record;
  return deleted;
}

QString RestoreRefusal(const records::TBook& book, const TDeletedBattle& deleted) {
  // A different Identity means the book was replaced since the delete.
  if (deleted.Book != book.Identity())
    return QStringLiteral(
        "削除を元に戻せません。削除の後で編成データベースが読み込み直されたか"
        "作り直されたため、削除した記録を戻す先がありません。");
  const QString formation = deleted.Copy->GetStringByName(kParty);
  if (book.FindChildByText(kParty, formation))
    return rtl::Format(
        "削除を元に戻せません。編成 %1 は削除の後でもう一度登録されているため、"
        "その記録をそのまま残しました。",
        {formation});
  return QString();
}

records::TRefItem* RestoreBattle(records::TBook& book, rtl::TComponent& container,
                                 const TDeletedBattle& deleted) {
  // Checked again here, so a caller that skips RestoreRefusal still cannot create a duplicate;
  // refused restores change nothing.
  if (!RestoreRefusal(book, deleted).isEmpty()) return nullptr;
  auto* record = new records::TRefItem(&container);
  book.Add(record);
  // Assign may carry over the deleted record's identifier, so the identifier the book just gave is
  // kept as a fallback.
  const quint32 freshID = record->ID();
  record->Assign(deleted.Copy.get());
  // A merge may have brought in a record with the same identifier meanwhile.
  records::TKSNode* top = book.Items();
  // Linear scan of the top level: if the old identifier, say 17, is now held by another record,
  // the record takes freshID instead.
  for (int i = 0; i < top->Count(); ++i) {
    auto* other = dynamic_cast<records::TDataItem*>(top->Items(i));
    if (other && other != record && other->ID() == record->ID()) {
      record->SetID(freshID);
      break;
    }
  }
  // The old component name is taken back only when no component in container already has it.
  if (!container.FindComponent(deleted.Name)) record->SetName(deleted.Name);
  // Set last, so the record moves from wherever Add placed it back to its former index.
  record->SetItemIndex(deleted.Position);
  return record;
}

QByteArray StoredScreenshot(const records::TBook& book, const QString& formation) {
  auto* record = dynamic_cast<records::TRefItem*>(book.FindChildByText(kParty, formation));
  if (!record) return QByteArray();
  rtl::TMemoryStream stored;
  record->GetRichTextByName(QStringLiteral("PartyImage"), stored);
  return stored.Bytes();
}

QString TProgramLines::Remarks(const QString& wholeText) const {
  const QString kBreak = QStringLiteral("\r\n");
  QStringList lines = wholeText.split(kBreak);
  bool removed = false;
  for (const QString& notice : FLines) {
    // Equal lines are alike: which of them goes makes no difference.
    const qsizetype at = lines.indexOf(notice);
    if (at < 0) continue;
    lines.removeAt(at);
    removed = true;
  }
  return removed ? lines.join(kBreak) : wholeText;
}

int MergeBattleFile(const QString& fileName, records::TBook& book, rtl::TComponent& container,
                    const BattleIndex& index, const rtl::TProgressReport& bytesRead,
                    const rtl::TProgressReport& recordsMerged) {
  // Formations are case-folded on both sides, so "A,B" in the index keeps "a,b" in the file out.
  rtl::TStringSet known;
  known.reserve(index.DTekiList.size());
  for (const QString& formation : index.DTekiList) known.insert(formation.toCaseFolded());

  // The unique_ptr destroys the temporary module on every path, including when the read or the
  // book check throws.
  auto other = std::make_unique<rtl::TDataModule>(nullptr);
  ReadMergedFile(fileName, other.get(), bytesRead);
  auto* otherBook = records::FindBook(other.get(), QStringLiteral("Book_ID2"));
  // A file of another kind (a character database chosen by mistake) is no source.
  if (!otherBook) throw rtl::EGeneralError(NoBattleBookMessage(fileName));
  int added = 0;
  records::TKSNode* top = otherBook->Items();
  const qint64 total = top->Count();
  // Progress reports i of total before each record and total of total at the end; items that are
  // not TRefItem, and records with an empty formation, are passed over.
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
