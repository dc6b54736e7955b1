// The battle side of the window: slots, tree picks, the battle list, search,
// recording, deleting and merging.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/window/Controls.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/bitmap.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// Each test gets a fresh app folder and a form built on it and shown, and F() reaches the window
// behind that test form.
class BattleWindow : public ::testing::Test {
 protected:
  // Declared before form, so it is built first and destroyed last, and it outlives the form made
  // from it.
  TAppFolder folder;
  std::unique_ptr<TTestForm> form;

  void SetUp() override {
    form = std::make_unique<TTestForm>(folder);
    (*form)->show();
  }
  app::TForm1* F() { return form->Form.get(); }

  // Puts a battle record straight into BBook with the documents "party" and "Bikou". The window's
  // list shows these records only after ReadBattleDB is called, as the tests do.
  records::TRefItem* AddBattle(const QString& party, const QString& remarks,
                               const QByteArray& screenshot = {}) {
    auto* record = new records::TRefItem(F()->PartyContainer);
    F()->BBook->Add(record);
    record->AddDocument("party", party);
    record->AddDocument("Bikou", remarks);
    // An empty screenshot argument stores no PartyImage at all.
    if (!screenshot.isEmpty()) {
      rtl::TMemoryStream stream(screenshot);
      record->SetRichTextByName("PartyImage", stream, QString());
    }
    return record;
  }
  // Splitting on '\n' means a text ending in a break yields an empty last element.
  QStringList MemoLines(QPlainTextEdit* memo) { return memo->toPlainText().split(u'\n'); }
  void SetSlots(const battles::Slots& captions) { F()->SetSlotCaptions(captions); }
  // The anchor stays at from and the cursor moves to to, so from == to leaves an empty selection
  // in Memo3.
  void Select(const QString& memoText, int from, int to) {
    F()->Memo3->setPlainText(memoText);
    QTextCursor cursor = F()->Memo3->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    F()->Memo3->setTextCursor(cursor);
  }
  // Returns the parties in book order, so tests check order as well as content.
  QStringList PartyTexts() {
    QStringList out;
    for (int i = 0; i < F()->BBook->Items()->Count(); ++i)
      out << static_cast<records::TRefItem*>(F()->BBook->Items()->Items(i))
                 ->GetStringByName("party");
    return out;
  }
};

// A solid colour lets a test recognise the picture after it has been stored and loaded, by its
// width and by one pixel.
rtl::TBitmap Picture(int w, int h, const QColor& colour) {
  rtl::TBitmap bitmap(w, h);
  bitmap.Fill(colour);
  return bitmap;
}

}  // namespace

TEST_F(BattleWindow, ClearCopyAndPasteSlots) {
  SetSlots({"A", "B", "C", "D", "E"});
  // Button5 empties only the third slot.
  F()->Button5->click();
  EXPECT_EQ(F()->SlotCaptions(), (battles::Slots{"A", "B", "", "D", "E"}));
  // Button8 joins all five captions with commas into Label4, and empty slots become empty fields.
  F()->Button8->click();
  EXPECT_EQ(F()->Label4->text(), "A,B,,D,E");
  F()->Button9->click();
  EXPECT_EQ(F()->Memo2->toPlainText(), "A,B,,D,E");
  F()->Memo2->setPlainText("kept");
  // Button2 clears every slot and leaves Label4 and Memo2 untouched.
  F()->Button2->click();
  EXPECT_EQ(F()->SlotCaptions(), battles::Slots{});
  EXPECT_EQ(F()->Label4->text(), "A,B,,D,E");
  EXPECT_EQ(F()->Memo2->toPlainText(), "kept");
  F()->Button8->click();
  // Five empty slots give four commas.
  EXPECT_EQ(F()->Label4->text(), ",,,,");

  // Each row selects from..to in Memo3, clicks a button and expects the slots. In row 1, six
  // fields fill the five slots and F is dropped. With only four fields, Button14 changes nothing,
  // while Button17 writes the first three into slots 3 to 5. Button15 fills slots from the first
  // and keeps spaces and empty fields. An empty selection changes nothing. In the last row,
  // positions 2 to 7 cover "X", the break, "Y,Z", and Button18 writes them into slots 4 and 5 with
  // the break as "\r\n".
  struct Case {
    QString memo;
    int from, to;
    QPushButton* button;
    battles::Slots expected;
  } cases[] = {
      {"A,B,C,D,E,F", 0, 11, F()->Button14, {"A", "B", "C", "D", "E"}},
      {"A,B,C,D", 0, 7, F()->Button14, {"1", "2", "3", "4", "5"}},
      {"A,B,C,D", 0, 7, F()->Button17, {"1", "2", "A", "B", "C"}},
      {"A, B", 0, 4, F()->Button15, {"A", " B", "3", "4", "5"}},
      {"A,B,", 0, 4, F()->Button15, {"A", "B", "", "4", "5"}},
      {"A,B,C", 2, 2, F()->Button16, {"1", "2", "3", "4", "5"}},
      // A selection across lines keeps its line break inside the field.
      {"敵,X\nY,Z", 2, 7, F()->Button18, {"1", "2", "3", "X\r\nY", "Z"}},
  };
  for (const Case& c : cases) {
    // Every row starts from 1..5, so no row depends on the one before it.
    SetSlots({"1", "2", "3", "4", "5"});
    Select(c.memo, c.from, c.to);
    c.button->click();
    EXPECT_EQ(F()->SlotCaptions(), c.expected) << c.memo.toStdString();
  }
}

TEST_F(BattleWindow, TreePickFillsTheFirstFreeSlotAndFindsOrMakesTheRecord) {
  auto* known = new records::TRefItem(F()->CharaContainer);
  F()->DBook->Add(known);
  known->AddDocument("CharaName", "Alpha");
  known->AddDocument("GazouPara", "1,2,3");
  // Clearing the tree leaves only the group and the three leaves built here.
  F()->TreeView1->clear();
  auto* group = new QTreeWidgetItem(QStringList{"G"});
  F()->TreeView1->addTopLevelItem(group);
  QTreeWidgetItem* leaves[3];
  int i = 0;
  for (const char* name : {"Alpha", "Beta", "Gamma"}) {
    leaves[i] = new QTreeWidgetItem(QStringList{name});
    group->addChild(leaves[i++]);
  }
  auto pick = [&](QTreeWidgetItem* item) {
    F()->TreeView1->setCurrentItem(item);
    emit F()->TreeView1->itemClicked(item, 0);
  };
  // Slot 2 is empty and slot 3 holds 未登録, and both count as free. Picks fill slot 2 first, then
  // slot 3.
  SetSlots({"A", "", "未登録", "D", "E"});
  pick(group);  // a group only opens
  EXPECT_TRUE(group->isExpanded());
  EXPECT_EQ(F()->DChara, nullptr);
  EXPECT_EQ(F()->SlotCaptions(), (battles::Slots{"A", "", "未登録", "D", "E"}));

  // Alpha already has a record, so the pick finds it, shows its GazouPara in Edit2 and clears the
  // tree selection.
  pick(leaves[0]);
  EXPECT_EQ(F()->SlotCaptions(), (battles::Slots{"A", "Alpha", "未登録", "D", "E"}));
  EXPECT_EQ(F()->DChara, known);
  EXPECT_EQ(F()->Edit2->text(), "1,2,3");
  EXPECT_TRUE(F()->TreeView1->selectedItems().isEmpty());

  // Beta has no record, so the count is kept to show that exactly one is made.
  const int before = F()->DBook->Items()->Count();
  pick(leaves[1]);
  EXPECT_EQ(F()->Slot(3)->text(), "Beta");
  records::TRefItem* beta = F()->DChara;
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(F()->DBook->Items()->Count(), before + 1);
  EXPECT_TRUE(beta->Selected());
  EXPECT_EQ(F()->Edit1->text(), "Beta");
  EXPECT_EQ(F()->Edit2->text(), "");
  QString name, data;
  // The made record's first document is TypeName=未決定.
  beta->GetTextByItemNumber(0, name, data);
  EXPECT_EQ(name + "=" + data, "TypeName=未決定");

  // All slots taken: nothing moves, the record is still picked, the node stays selected.
  pick(leaves[1]);
  EXPECT_EQ(F()->SlotCaptions(), (battles::Slots{"A", "Alpha", "Beta", "D", "E"}));
  EXPECT_EQ(F()->DChara, beta);
  EXPECT_EQ(F()->DBook->Items()->Count(), before + 1);
  EXPECT_EQ(F()->TreeView1->selectedItems().size(), 1);
}

TEST_F(BattleWindow, BattleListAndExactAndPartialSearch) {
  // With an empty book, Memo3 shows only its heading and Edit2 shows a count of 0.
  F()->ReadBattleDB();
  EXPECT_EQ(F()->Memo3->toPlainText(), "メモ");
  EXPECT_EQ(F()->Edit2->text(), "登録Party数= 0");
  const QByteArray shot = Picture(4, 3, Qt::red).SaveToBytes();
  AddBattle("A,B,C,D,E", "use X\r\nthen Y", shot);
  AddBattle("A,B,C,D,E", "second");
  AddBattle("B,D,F,A,G", "other");
  F()->ReadBattleDB();
  // Each record becomes "敵," + party + "," + a full-width space + "備考: " + remarks. A remark's
  // CRLF splits it over memo lines.
  EXPECT_EQ(MemoLines(F()->Memo3),
            (QStringList{"メモ", "敵,A,B,C,D,E,\u3000備考: use X", "then Y",
                         "敵,A,B,C,D,E,\u3000備考: second", "敵,B,D,F,A,G,\u3000備考: other"}));
  EXPECT_EQ(F()->Edit2->text(), "登録Party数= 3");

  // Button13 with a full formation searches exactly. The first of the two equal records wins, its
  // CRLF becomes "\n" in Memo2, Memo3 is emptied and the screenshot goes to Image4.
  F()->Label4->setText("A,B,C,D,E");
  F()->Button13->click();
  EXPECT_EQ(F()->Memo2->toPlainText(), "use X\nthen Y");
  EXPECT_EQ(F()->Memo3->toPlainText(), "");
  EXPECT_EQ(F()->Image4->Picture().Width(), 4);
  EXPECT_EQ(F()->Image4->Picture().Pixel(1, 1), QColor(Qt::red));

  // Exact search tells letter case apart, and a miss also clears the picture.
  F()->Label4->setText("A,B,C,D,e");
  F()->Button13->click();
  EXPECT_EQ(F()->Memo2->toPlainText(), "該当なし");
  EXPECT_FALSE(F()->Image4->HasPicture());

  // 未登録 and an empty field turn the search partial. A, D and B occur in all three parties, so
  // every record is listed. These lines have no 敵 prefix and use "備考：" with a full-width colon.
  F()->Label4->setText("A,未登録,D,B,");
  F()->Button13->click();
  EXPECT_EQ(MemoLines(F()->Memo3),
            (QStringList{"部分的に一致する相手編成", "A,B,C,D,E, 備考：use X", "then Y",
                         "A,B,C,D,E, 備考：second", "B,D,F,A,G, 備考：other"}));
  EXPECT_EQ(F()->Memo2->toPlainText(), "");
}

TEST_F(BattleWindow, StoredScreenshotsInOtherFormatsAreShownDamagedOnesReported) {
  QImage png(5, 2, QImage::Format_RGB32);
  png.fill(QColor(Qt::blue));
  QByteArray pngBytes;
  {
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
  }
  // The stored screenshot is PNG, not the bitmap form, and it still loads (width 5).
  AddBattle("P,N,G,X,Y", "png", pngBytes);
  // The bytes begin like a bitmap but are not one, so loading reports one error and the remarks
  // still show.
  AddBattle("B,A,D,X,Y", "bad", "BMnot really");
  F()->ReadBattleDB();
  F()->Label4->setText("P,N,G,X,Y");
  F()->Button13->click();
  EXPECT_EQ(F()->Image4->Picture().Width(), 5);
  F()->Label4->setText("B,A,D,X,Y");
  F()->Button13->click();
  EXPECT_EQ(form->Dialogs->Errors.size(), 1u);
  EXPECT_EQ(F()->Memo2->toPlainText(), "bad");
}

TEST_F(BattleWindow, RecordingNewAndExistingFormations) {
  // A 未登録 slot, an empty field or an empty label each refuse the recording with a message, and
  // nothing is added.
  for (const QString& refused :
       {QStringLiteral("A,未登録,C,D,E"), QStringLiteral("A,B,C,D,"), QString()}) {
    F()->Label4->setText(refused);
    F()->Button12->click();
  }
  EXPECT_EQ(form->Dialogs->Messages,
            std::vector<QString>(3, "相手編成のキャラが足りないため、登録を中止します"));
  EXPECT_EQ(F()->BBook->Items()->Count(), 0);

  F()->Label4->setText("A,B,C,D,E");
  F()->Memo2->setPlainText("first\nremark");
  F()->Image4->SetPicture(Picture(6, 2, Qt::green));
  F()->Button12->click();
  ASSERT_EQ(PartyTexts(), QStringList{"A,B,C,D,E"});
  auto* record = static_cast<records::TRefItem*>(F()->BBook->Items()->Items(0));
  // Memo2's "\n" is stored as "\r\n".
  EXPECT_EQ(record->GetStringByName("Bikou"), "first\r\nremark");
  rtl::TMemoryStream stored;
  record->GetRichTextByName("PartyImage", stored);
  // The screenshot is stored in bitmap form.
  EXPECT_TRUE(stored.Bytes().startsWith("BM"));
  EXPECT_EQ(F()->Edit2->text(), "登録Party数= 1");

  // The same text updates the record; another letter case makes a second one.
  // An empty screenshot over the stored one is asked about first.
  F()->Memo2->setPlainText("better");
  F()->Image4->ClearPicture();
  // Consenting lets the empty screenshot replace the stored one, and exactly one question is
  // asked.
  form->Dialogs->ConfirmAnswer = true;
  F()->Button12->click();
  EXPECT_EQ(form->Dialogs->Confirmations.size(), 1u);
  EXPECT_EQ(PartyTexts(), QStringList{"A,B,C,D,E"});
  EXPECT_EQ(record->GetStringByName("Bikou"), "better");
  rtl::TMemoryStream empty;
  record->GetRichTextByName("PartyImage", empty);
  EXPECT_EQ(empty.Size(), 0);
  // Recording tells letter case apart, so "a,B,C,D,E" makes a second record.
  F()->Label4->setText("a,B,C,D,E");
  F()->Button12->click();
  EXPECT_EQ(PartyTexts(), (QStringList{"A,B,C,D,E", "a,B,C,D,E"}));
}

TEST_F(BattleWindow, RemarksAreTheWholeTextOfTheMemo) {
  struct Case {
    QString memo;     // as the user typed or pasted it
    QString remarks;  // stored as "Bikou"
  } cases[] = {
      {QStringLiteral("a\u00A0b\u2028c"), QStringLiteral("a\u00A0b\u2028c")},
      {QStringLiteral("first\nsecond"), QStringLiteral("first\r\nsecond")},
      {QStringLiteral("\u3000x\ty\u2029z"), QStringLiteral("\u3000x\ty\r\nz")},
  };
  F()->Label4->setText("A,B,C,D,E");
  // The same formation each time, so each click updates the one record, which is looked up anew.
  for (const Case& c : cases) {
    F()->Memo2->setPlainText(c.memo);
    F()->Button12->click();
    auto* record = F()->BBook->FindChildByText("party", "A,B,C,D,E");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetStringByName("Bikou"), c.remarks) << c.memo.toStdString();
  }
}

TEST_F(BattleWindow, Deleting) {
  AddBattle("A,B,C,D,E", "one");
  AddBattle("A,B,C,D,E", "two");
  F()->ReadBattleDB();
  F()->Image4->SetPicture(Picture(2, 2, Qt::red));
  F()->Label4->setText("X,Y,Z,V,W");
  // With no match, Button24 reports 該当なし and clears the picture.
  F()->Button24->click();
  EXPECT_EQ(F()->Memo2->toPlainText(), "該当なし");
  EXPECT_FALSE(F()->Image4->HasPicture());
  F()->Label4->setText("A,B,C,D,E");
  // Of two equal records only the first ("one") is removed, and Memo3 is listed again.
  F()->Button24->click();
  EXPECT_EQ(F()->Memo2->toPlainText(), "削除完了");
  EXPECT_EQ(F()->BBook->Items()->Count(), 1);
  EXPECT_EQ(MemoLines(F()->Memo3), (QStringList{"メモ", "敵,A,B,C,D,E,\u3000備考: two"}));
}

TEST_F(BattleWindow, MergingAnotherBattleFile) {
  AddBattle("A,B,C,D,E", "mine");
  F()->ReadBattleDB();
  // Builds a separate data module whose book has the given name. It holds one record per party,
  // each numbered 7 and remarked "from " + name, and is written as a component resource file.
  auto writeFile = [&](const QString& name, std::initializer_list<const char*> parties,
                       const QString& bookName = "Book_ID2") {
    rtl::TDataModule other(nullptr);
    auto* book = new records::TBook(&other);
    book->SetName(bookName);
    for (const char* party : parties) {
      auto* r = new records::TRefItem(&other);
      book->Add(r);
      r->AddDocument("party", party);
      r->AddDocument("Bikou", QStringLiteral("from ") + name);
      r->SetNumber(7);
    }
    persistence::WriteComponentResFile(folder.File(name), &other);
    return folder.File(name);
  };
  // own.dfm repeats the one existing party and adds 0. In new.dfm, "a,b,c,d,e" matches it
  // regardless of case, the empty party is skipped and both F,G,H,I,J come in, so 2 are added.
  struct Case {
    QString file;
    int added;
    QStringList parties;
  } cases[] = {
      {writeFile("own.dfm", {"A,B,C,D,E"}), 0, {"A,B,C,D,E"}},
      // Letter case is ignored against the own book; two new equal ones both come.
      {writeFile("new.dfm", {"a,b,c,d,e", "", "F,G,H,I,J", "F,G,H,I,J"}),
       2,
       {"A,B,C,D,E", "F,G,H,I,J", "F,G,H,I,J"}},
  };
  for (const Case& c : cases) {
    // The fake open dialog returns this path.
    form->Dialogs->Answer = c.file;
    F()->Memo2->clear();
    F()->ButtonDBOpen->click();
    EXPECT_EQ(MemoLines(F()->Memo2),
              (QStringList{rtl::ShownPath(c.file),
                           QStringLiteral("編成データを%1 件追加").arg(c.added)}));
    EXPECT_EQ(PartyTexts(), c.parties);
  }
  EXPECT_EQ(form->Dialogs->OpenedWith.front(), "VeldaDB|party.dfm");
  // Index 1 is the first merged record: it keeps number 7 and is named Book_ID2_2.
  auto* merged = static_cast<records::TRefItem*>(F()->BBook->Items()->Items(1));
  EXPECT_EQ(merged->Number(), 7);
  EXPECT_EQ(merged->Name(), "Book_ID2_2");
  // After merging, the battle index holds three enemy entries, one per record.
  EXPECT_EQ(F()->BattleIndex.DTekiList.size(), 3);

  // Lines are added as a string list adds them: no empty line after a final break.
  const QString own = writeFile("own.dfm", {"A,B,C,D,E"});
  form->Dialogs->Answer = own;
  // Each pair is the prior Memo2 text and what stays before the path line. A missing final break
  // is added, an existing one is not doubled, and an empty memo and a blank line stay as they are.
  const std::pair<QString, QString> priors[] = {
      {"prior\n", "prior\n"}, {"prior", "prior\n"}, {"", ""}, {"a\n\n", "a\n\n"}};
  for (const auto& [prior, kept] : priors) {
    F()->Memo2->setPlainText(prior);
    F()->ButtonDBOpen->click();
    EXPECT_EQ(F()->Memo2->toPlainText(), kept + rtl::ShownPath(own) + "\n編成データを0 件追加")
        << prior.toStdString();
  }

  // A file without a battle book (a character database, an empty container): said
  // so, nothing added, the path line stays.
  for (const QString& bookName : {QStringLiteral("Book_ID1"), QStringLiteral("Other")}) {
    const QString file = writeFile("nobook.dfm", {"K,L,M,N,O"}, bookName);
    form->Dialogs->Answer = file;
    form->Dialogs->Errors.clear();
    F()->Memo2->clear();
    F()->ButtonDBOpen->click();
    EXPECT_EQ(form->Dialogs->Errors,
              std::vector<QString>{QStringLiteral("ファイル %1 には編成データベースがないため、"
                                                  "追加しませんでした")
                                       .arg(rtl::ShownPath(file))})
        << bookName.toStdString();
    EXPECT_EQ(F()->Memo2->toPlainText(), rtl::ShownPath(file));
    EXPECT_EQ(PartyTexts().size(), 3);
  }
  form->Dialogs->Errors.clear();

  // The path line is formed with the window's directory mark.
  F()->DirMark = QStringLiteral("\\");
  form->Dialogs->Answer = own;
  F()->Memo2->clear();
  F()->ButtonDBOpen->click();
  // Every '/' of the path is shown as the window's DirMark.
  EXPECT_EQ(MemoLines(F()->Memo2).front(), QString(own).replace(u'/', u'\\'));
  // Restores the mark so the later path lines keep '/'.
  F()->DirMark = QStringLiteral("/");

  // A damaged file: the error is shown, nothing is added, the path line stays.
  folder.Write("bad.dfm", "\xFF\x0A\x00TDATAMODULE\x00\x30\x10\x05\x00\x00\x00TPF0\x0B");
  form->Dialogs->Answer = folder.File("bad.dfm");
  F()->Memo2->clear();
  F()->ButtonDBOpen->click();
  EXPECT_EQ(form->Dialogs->Errors.size(), 1u);
  EXPECT_EQ(F()->Memo2->toPlainText(), folder.File("bad.dfm"));
  EXPECT_EQ(PartyTexts().size(), 3);
  // Cancelling the dialog does nothing.
  form->Dialogs->Answer.reset();
  F()->Memo2->clear();
  F()->ButtonDBOpen->click();
  EXPECT_EQ(F()->Memo2->toPlainText(), "");
}
