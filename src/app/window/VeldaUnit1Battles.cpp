// The window's battle-database handlers: formation slots, the battle index and
// search, and recording, deleting and merging battles.
#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>

#include "app/lifecycle/Progress.h"
#include "app/lifecycle/Work.h"
#include "app/window/Controls.h"
#include "app/window/VeldaUnit1.h"
#include "battles/BattleEdits.h"
#include "battles/NearMatches.h"
#include "records/Book.h"
#include "rtl/bitmap.h"
#include "rtl/commasplit.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace app {

using battles::MemoText;

namespace {

// Field name under which a battle record keeps its formation; UndoDeleteExecute reads it back to
// refill Label4.
const QString kParty = QStringLiteral("party");
// Field name used both to look a character up in DBook and to name a newly created character
// record.
const QString kCharaName = QStringLiteral("CharaName");

// Asked in UpDateDBExecute only when the attack image is empty but the formation already has a
// stored screenshot; answering "no" keeps the stored bytes and records only the remarks.
QString EmptyScreenshotQuestion(const QString& formation) {
  return rtl::Format(
      "編成 %1 には攻め編成の画像が保存されていますが、いまの攻め編成画像は空です。"
      "画像を消して登録しますか？\n\n"
      "「いいえ」を選ぶと、保存されている画像を残して備考を登録します。",
      {formation});
}

}  // namespace

// ------------------------------------------------------------ formation slots

QLabel* TForm1::Slot(int k) const {
  // k is 1-based and must be 1 to 5: Slot(1) is Panel1 and Slot(5) is Panel5.
  QLabel* const panels[] = {Panel1, Panel2, Panel3, Panel4, Panel5};
  return panels[k - 1];
}

// Index 0 holds Panel1's text, so captions[k - 1] always matches Slot(k).
battles::Slots TForm1::SlotCaptions() const {
  battles::Slots captions;
  for (int k = 1; k <= 5; ++k) captions[k - 1] = Slot(k)->text();
  return captions;
}

void TForm1::SetSlotCaptions(const battles::Slots& captions) {
  for (int k = 1; k <= 5; ++k) Slot(k)->setText(captions[k - 1]);
}

// A default Slots blanks all five panels at once; Button3 to Button7 each clear a single slot.
void TForm1::Button2Click(QObject*) { SetSlotCaptions({}); }
void TForm1::Button3Click(QObject*) { Panel1->clear(); }
void TForm1::Button4Click(QObject*) { Panel2->clear(); }
void TForm1::Button5Click(QObject*) { Panel3->clear(); }
void TForm1::Button6Click(QObject*) { Panel4->clear(); }
void TForm1::Button7Click(QObject*) { Panel5->clear(); }

// Label4 is the formation line that search, recording and deleting all read, so it must be rebuilt
// after the slots change.
void TForm1::Button8Click(QObject*) { Label4->setText(battles::FormationText(SlotCaptions())); }

void TForm1::Button9Click(QObject*) { ShowRemarks(battles::FormationText(SlotCaptions())); }

// Takes the comma-separated selection in Memo3; start 0 pastes over all slots, while 1 to 5 begins
// at that slot, with the current captions passed in for the paste functions to change.
void TForm1::PasteSelection(int start) {
  const QString selection = battles::SelectionText(Memo3->SelectedText());
  const QStringList fields = rtl::SplitCommaStrict(selection);
  battles::Slots captions = SlotCaptions();
  if (start == 0)
    battles::PasteAllSlots(captions, fields);
  else
    battles::PasteFromSlot(captions, fields, start);
  SetSlotCaptions(captions);
}

void TForm1::Button14Click(QObject*) { PasteSelection(0); }
void TForm1::Button15Click(QObject*) { PasteSelection(1); }
void TForm1::Button16Click(QObject*) { PasteSelection(2); }
void TForm1::Button17Click(QObject*) { PasteSelection(3); }
void TForm1::Button18Click(QObject*) { PasteSelection(4); }
void TForm1::Button19Click(QObject*) { PasteSelection(5); }

// A leaf's name goes into the first slot that IsFreeSlot accepts, and then its character record is
// selected or created; if no slot is free, the record is still selected.
void TForm1::TreeView1Click(QObject*) {
  const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
  if (selected.isEmpty()) return;
  QTreeWidgetItem* node = selected.first();
  node->setExpanded(true);
  if (node->childCount() > 0) return;  // a group: the click only opened it
  const QString name = node->text(0);
  for (int k = 1; k <= 5; ++k) {
    if (!battles::IsFreeSlot(Slot(k)->text())) continue;
    Slot(k)->setText(name);
    TreeView1->clearSelection();
    break;
  }
  // An existing character fills Edit1 and Edit2 with its name and stored icon parameter text.
  if (!DBook) return;
  DChara = dynamic_cast<records::TRefItem*>(DBook->FindChildByText(kCharaName, name));
  if (DChara) {
    Edit1->setText(DChara->GetStringByName(kCharaName));
    Edit2->setText(DChara->GetStringByName(QStringLiteral("GazouPara")));
    return;
  }
  // An unknown name gets a new record holding only its name, which becomes DChara; Edit2 is
  // cleared because no parameter exists yet.
  auto* record = new records::TRefItem(CharaContainer);
  DBook->Add(record);
  record->AddDocument(kCharaName, name);
  record->SetSelected(true);
  DChara = record;
  Edit1->setText(name);
  Edit2->clear();
}

// ---------------------------------------------------- battle index and search

void TForm1::ReadBattleDB() {
  // Rebuilds the index from BBook, lists it in Memo3 and puts the battle count in Edit2,
  // overwriting whatever that box held.
  BattleIndex = battles::BuildBattleIndex(BBook);
  Memo3->setPlainText(MemoText(battles::BattleListText(BattleIndex)));
  Edit2->setText(battles::BattleCountText(BattleIndex.DTekiList.size()));
}

// Keeps a copy of the decoded picture and its cache key, so that ShowsStoredScreenshot can later
// tell whether Image4 still shows it.
void TForm1::ShowStoredScreenshot(const QByteArray& bytes) {
  Image4->SetPicture(rtl::DecodeStoredPicture(bytes));
  FStoredScreenshot = Image4->Picture();
  FStoredScreenshotKey = FStoredScreenshot.Image().cacheKey();
}

bool TForm1::ShowsStoredScreenshot() const {
  // A paste, a clear, a zoom or a mark gives Image4 another picture, with another key.
  return !FStoredScreenshot.Empty() && Image4->Picture().Image().cacheKey() == FStoredScreenshotKey;
}

// Scales from the kept copy rather than from Image4, then stores the new key; without that, every
// later check would report that the stored screenshot had been replaced.
void TForm1::RedrawStoredScreenshot(double LRate) {
  ImageSizeChange(Image4, FStoredScreenshot, LRate);
  FStoredScreenshotKey = Image4->Picture().Image().cacheKey();
}

// Notices are logged in FMemo2Notices so that recording can tell them apart from the remarks the
// user types.
void TForm1::ShowMemo2Notice(const QString& text) {
  Memo2->setPlainText(text);
  FMemo2Notices.Clear();
  FMemo2Notices.Add(text);
}

void TForm1::AppendMemo2Notice(const QString& line) {
  Memo2->AppendLine(line);
  FMemo2Notices.Add(line);
}

// After this, Memo2 holds only remarks, with no notices left to set apart.
void TForm1::ShowRemarks(const QString& text) {
  Memo2->setPlainText(MemoText(text));
  FMemo2Notices.Clear();
}

// Image4 is cleared first, so that a screenshot from the previous search never stays beside the
// new result.
void TForm1::SearchPartyExecute(QObject*) {
  const QString formation = Label4->text();
  const battles::SearchResult result = battles::SearchFormation(BattleIndex, formation);
  Image4->ClearPicture();
  // A search that is not exact lists its result lines in Memo3 and empties the remarks.
  if (!result.exact) {
    Memo3->setPlainText(MemoText(result.lines.join(u'\n')));
    ShowRemarks(QString());
    return;
  }
  ShowMemo2Notice(QStringLiteral("該当なし"));
  Memo3->clear();
  // A miss lists the formations that share most of the five.
  if (!result.near.empty())
    Memo3->setPlainText(MemoText(battles::NearMatchLines(BattleIndex, result.near).join(u'\n')));
  // Without a hit, the "該当なし" notice stays in Memo2.
  if (result.hit < 0) return;
  ShowRemarks(result.remarks);
  if (BBook) ShowStoredScreenshot(battles::StoredScreenshot(*BBook, formation));
}

void TForm1::Button13Click(QObject* Sender) { SearchPartyExecute(Sender); }

// ------------------------------------------------ recording, deleting, merging

void TForm1::UpDateDBExecute(QObject*) {
  // An empty formation line is refused like one with unknown characters.
  if (!battles::IsCompleteFormation(Label4->text())) {
    Dialogs().ShowMessage(this, QStringLiteral("相手編成のキャラが足りないため、登録を中止します"));
    return;
  }
  if (!BBook || !PartyContainer) return;
  const QString formation = Label4->text();
  // Empty bytes mean that no attack screenshot is shown.
  QByteArray screenshot = Image4->Picture().SaveToBytes();
  if (screenshot.isEmpty()) {
    // An empty screenshot over a stored one is most likely a slip.
    QByteArray stored = battles::StoredScreenshot(*BBook, formation);
    // "Yes" keeps the empty screenshot, so the stored one is erased; "no" puts the stored bytes
    // back.
    if (!stored.isEmpty() && !Dialogs().Confirm(this, EmptyScreenshotQuestion(formation)))
      screenshot = std::move(stored);
  }
  // The index is rebuilt right after, so that Memo3 and the count include the new battle.
  battles::RecordBattle(*BBook, *PartyContainer, formation,
                        FMemo2Notices.Remarks(Memo2->WholeText()), screenshot);
  ReadBattleDB();
}

void TForm1::Button12Click(QObject* Sender) { UpDateDBExecute(Sender); }

// The notice and the cleared image come first, so a formation with nothing to delete leaves "該当なし"
// showing.
void TForm1::Button24Click(QObject*) {
  ShowMemo2Notice(QStringLiteral("該当なし"));
  Image4->ClearPicture();
  if (!BBook) return;
  std::shared_ptr<battles::TDeletedBattle> deleted =
      battles::DeleteBattleKeeping(*BBook, Label4->text());
  if (!deleted) return;
  // Only the latest deletion is kept, so an earlier one can no longer be undone.
  FDeletedBattle = std::move(deleted);
  UndoDelete->setEnabled(true);
  ShowMemo2Notice(QStringLiteral("削除完了"));
  ReadBattleDB();
}

void TForm1::UndoDeleteExecute(QObject*) {
  if (!FDeletedBattle || !BBook || !PartyContainer) return;
  const QString refusal = battles::RestoreRefusal(*BBook, *FDeletedBattle);
  // Neither reason goes away later: the undo is spent either way.
  std::shared_ptr<battles::TDeletedBattle> deleted = std::move(FDeletedBattle);
  // The undo action is disabled before the refusal check, so that it is spent whether or not the
  // restore succeeds.
  UndoDelete->setEnabled(false);
  if (!refusal.isEmpty()) {
    Dialogs().ShowMessage(this, refusal);
    return;
  }
  // The restored record's own formation text fills Label4, and its remarks and screenshot are
  // shown the way a search would show them.
  records::TRefItem* record = battles::RestoreBattle(*BBook, *PartyContainer, *deleted);
  ReadBattleDB();
  // The battle as a search shows it, so that its remarks can be edited again.
  const QString formation = record->GetStringByName(kParty);
  Label4->setText(formation);
  ShowRemarks(record->GetStringByName(QStringLiteral("Bikou")));
  ShowStoredScreenshot(battles::StoredScreenshot(*BBook, formation));
}

void TForm1::DmfOpenDialogExecute(QObject*) {
  const std::optional<QString> fileName =
      ChooseFile(OpenDialog1, QStringLiteral("Merge"), QString());
  if (!fileName) return;
  OpenDialog1.FileName = *fileName;
  // The chosen path is logged as a notice even when there is no book to merge into.
  AppendMemo2Notice(rtl::ShownPath(*fileName, DirMark.front()));
  if (!BBook || !PartyContainer) return;
  // Reading the other file may give way to a close; adding its records may not.
  TWork work(TWork::TOnClose::Abandon);
  TProgress progress(this, QFileInfo(*fileName).fileName(), TProgress::TUnit::Bytes, 0);
  const rtl::TProgressReport records = progress.Reporter(TProgress::TUnit::Records);
  const int added = battles::MergeBattleFile(*fileName, *BBook, *PartyContainer, BattleIndex,
                                             progress.Reporter(TProgress::TUnit::Bytes),
                                             [&](qint64 done, qint64 total) {
                                               // Called on each record-progress report, so a close
                                               // can abandon the work only while no record has been
                                               // added yet.
                                               work.MustFinish();
                                               records(done, total);
                                             });
  // Rebuilds the list and count so the merged battles appear, then reports how many were added.
  ReadBattleDB();
  AppendMemo2Notice(QStringLiteral("編成データを") + QString::number(added) +
                    QStringLiteral(" 件追加"));
}

}  // namespace app
