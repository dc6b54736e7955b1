// The player's own edits in the window: the undo of a delete, remarks beside the
// program's notices, stored screenshots and the battle import's question; each
// checked in the battle file that the close writes.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <map>

#include "AppTestSupport.h"
#include "analysis/Recognition.h"
#include "app/window/Controls.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/bitmap.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// A battle record as the file on disk holds it.
struct TSaved {
  QString party;
  QString remarks;
  qint64 screenshot = 0;  // bytes
  quint32 id = 0;
};

class OwnEdits : public ::testing::Test {
 protected:
  TAppFolder folder;
  std::unique_ptr<TTestForm> form;

  void SetUp() override {
    form = std::make_unique<TTestForm>(folder, "kanri_mode");
    (*form)->show();
  }
  app::TForm1* F() { return form->Form.get(); }
  apptest::TFakeDialogs& Dialogs() { return *form->Dialogs; }

  void Record(const QString& party, const QString& remarks, const rtl::TBitmap& shot = {}) {
    F()->Label4->setText(party);
    F()->Memo2->setPlainText(remarks);
    F()->Image4->SetPicture(shot);
    F()->Button12->click();
  }
  void Search(const QString& party) {
    F()->Label4->setText(party);
    F()->Button13->click();
  }
  // Closes the window and reads the battle file it wrote.
  std::vector<TSaved> CloseAndRead() {
    F()->close();
    rtl::TDataModule reread(nullptr);
    persistence::ReadComponentResFile(folder.File("Party.dfm"), &reread);
    auto* book = dynamic_cast<records::TBook*>(reread.FindComponent("Book_ID2"));
    std::vector<TSaved> saved;
    if (!book) return saved;
    for (int i = 0; i < book->Items()->Count(); ++i) {
      auto* record = static_cast<records::TRefItem*>(book->Items()->Items(i));
      rtl::TMemoryStream shot;
      record->GetRichTextByName("PartyImage", shot);
      saved.push_back({record->GetStringByName("party"), record->GetStringByName("Bikou"),
                       shot.Size(), record->ID()});
    }
    return saved;
  }
};

// A screenshot whose icon strip the size adjustment measures: dark columns at
// x = 10 and x = width - 20 over every row.
rtl::TBitmap StripShot(int width, int height) {
  rtl::TBitmap shot(width, height, Qt::white);
  for (int y = 0; y < height; ++y) {
    shot.SetPixel(10, y, Qt::black);
    shot.SetPixel(width - 20, y, Qt::black);
  }
  return shot;
}

}  // namespace

// ------------------------------------------------------------------ the undo

TEST_F(OwnEdits, UndoAfterTheFormationWasRecordedAgainSaysWhyAndChangesNothing) {
  Record("A,B,C,D,E", "old remarks");
  Record("F,G,H,I,J", "other");
  F()->Label4->setText("A,B,C,D,E");
  F()->Button24->click();
  ASSERT_TRUE(F()->UndoDelete->isEnabled());
  Record("A,B,C,D,E", "new remarks");
  F()->UndoDelete->trigger();
  ASSERT_EQ(Dialogs().Messages.size(), 1u);
  EXPECT_TRUE(Dialogs().Messages[0].contains("もう一度登録"))
      << Dialogs().Messages[0].toStdString();
  EXPECT_FALSE(F()->UndoDelete->isEnabled());
  EXPECT_EQ(F()->BattleIndex.DTekiList, (QStringList{"F,G,H,I,J", "A,B,C,D,E"}));
  // One record of the formation, with the newer remarks, and unique identifiers.
  const std::vector<TSaved> saved = CloseAndRead();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].party, "A,B,C,D,E");
  EXPECT_EQ(saved[1].remarks, "new remarks");
  EXPECT_NE(saved[0].id, saved[1].id);
}

TEST_F(OwnEdits, UndoAfterTheImportReplacedTheBookSaysWhyAndChangesNothing) {
  Record("A,B,C,D,E", "recorded");
  Record("F,G,H,I,J", "deleted");
  F()->Label4->setText("F,G,H,I,J");
  F()->Button24->click();
  folder.Write("battle.csv", "x,K,L,M,N,O,imported\r\n");
  Dialogs().ConfirmAnswer = true;
  F()->Button27->click();
  ASSERT_TRUE(Dialogs().Errors.empty());
  F()->UndoDelete->trigger();
  ASSERT_EQ(Dialogs().Messages.size(), 1u);
  EXPECT_TRUE(Dialogs().Messages[0].contains("読み込み直された"))
      << Dialogs().Messages[0].toStdString();
  EXPECT_EQ(F()->BattleIndex.DTekiList, QStringList{"K,L,M,N,O"});
  const std::vector<TSaved> saved = CloseAndRead();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].party, "K,L,M,N,O");
  EXPECT_EQ(saved[0].id, 1u);
}

// ------------------------------------------------ the program's notices in Memo2

TEST_F(OwnEdits, NoticesInTheRemarksMemoAreNotRecordedButThePlayersWordsAre) {
  // A merge appends its file and its count to what the memo held.
  Record("A,B,C,D,E", "");
  const QString other = folder.File("other.dfm");
  {
    rtl::TDataModule container(nullptr);
    auto* book = new records::TBook(&container);
    book->SetName("Book_ID2");
    for (const char* party : {"K,L,M,N,O", "P,Q,R,S,T", "U,V,W,X,Y"}) {
      auto* record = new records::TRefItem(&container);
      book->Add(record);
      record->AddDocument("party", party);
    }
    persistence::WriteComponentResFile(other, &container);
  }
  Search("A,B,C,D,E");
  F()->Memo2->setPlainText("勝った\n");
  Dialogs().Answer = other;
  F()->ButtonDBOpen->click();
  ASSERT_EQ(F()->Memo2->toPlainText(),
            "勝った\n" + rtl::ShownPath(other) + "\n編成データを3 件追加");
  F()->Button12->click();

  // A search without hit, and the player's words after its notice.
  F()->Label4->setText("F,G,H,I,J");
  F()->Button13->click();
  ASSERT_EQ(F()->Memo2->toPlainText(), "該当なし");
  F()->Memo2->appendPlainText("先手で勝てた");
  F()->Button12->click();

  // A delete's notice alone records no words; the player's own "該当なし" line
  // typed after a search hit is theirs.
  F()->Label4->setText("K,L,M,N,O");
  F()->Button24->click();
  ASSERT_EQ(F()->Memo2->toPlainText(), "削除完了");
  F()->Button12->click();
  Search("P,Q,R,S,T");
  F()->Memo2->setPlainText("該当なし");
  F()->Button12->click();

  const std::vector<TSaved> saved = CloseAndRead();
  std::map<QString, QString> remarks;
  for (const TSaved& s : saved) remarks[s.party] = s.remarks;
  EXPECT_EQ(remarks["A,B,C,D,E"], "勝った");
  EXPECT_EQ(remarks["F,G,H,I,J"], "先手で勝てた");
  EXPECT_EQ(remarks["K,L,M,N,O"], "");
  EXPECT_EQ(remarks["P,Q,R,S,T"], "該当なし");
}

// A merge that fails still names its file in the memo; that line is the
// program's, and a recording afterwards keeps only what the player typed.
TEST_F(OwnEdits, AFailedMergeLeavesNoNoticeInTheRemarks) {
  const struct {
    const char* label;
    QByteArray bytes;
  } cases[] = {
      {"picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16)},
      {"damaged", QByteArray("\xFF\x0A\x00TDATAMODULE\x00\x30\x10\x05\x00\x00\x00TPF0\x0B", 26)},
      {"empty", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QString chosen = folder.File(QStringLiteral("%1.dfm").arg(c.label));
    folder.Write(QStringLiteral("%1.dfm").arg(c.label), c.bytes);
    Dialogs().Errors.clear();
    Record("A,B,C,D,E", "");
    Search("A,B,C,D,E");
    F()->Memo2->setPlainText("後攻なら勝てる");
    Dialogs().Answer = chosen;
    F()->ButtonDBOpen->click();
    ASSERT_EQ(Dialogs().Errors.size(), 1u);
    ASSERT_EQ(F()->Memo2->toPlainText(), "後攻なら勝てる\n" + rtl::ShownPath(chosen));
    F()->Button12->click();
    Search("A,B,C,D,E");
    EXPECT_EQ(F()->Memo2->toPlainText(), "後攻なら勝てる");
  }
  const std::vector<TSaved> saved = CloseAndRead();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].remarks, "後攻なら勝てる");
}

// ------------------------------------------------------------ stored screenshots

TEST_F(OwnEdits, SizeAdjustmentOfAStoredScreenshotWorksOnItAndRecordingKeepsIt) {
  const int W = F()->Image4->width();
  Record("A,B,C,D,E", "with picture", StripShot(W, 60));
  F()->Image4->ClearPicture();
  F()->Image4->resize(W, 87);
  Search("A,B,C,D,E");
  ASSERT_TRUE(F()->Image4->HasPicture());
  ASSERT_FALSE(F()->Image5->HasPicture());  // nothing pasted since start
  F()->Button35->click();
  ASSERT_TRUE(Dialogs().Errors.empty());
  // Redrawn from the stored screenshot: the strip measured W - 30 gets 313 pixels.
  const double rate = analysis::StripRate(analysis::kMikataStripWidth, W - 30);
  ASSERT_TRUE(F()->Image4->HasPicture());
  EXPECT_EQ(F()->Image4->Picture().Width(), analysis::ScaledExtent(W, rate));
  EXPECT_EQ(F()->Image4->Picture().Height(), analysis::ScaledExtent(60, rate));
  // A second press measures the adjusted picture and scales the stored one again.
  F()->Button35->click();
  EXPECT_TRUE(F()->Image4->HasPicture());
  F()->Button12->click();
  EXPECT_TRUE(Dialogs().Confirmations.empty());

  // After a paste the adjustment works on the pasted copy, as before.
  F()->PasteMikataImage(StripShot(W, 50).Image());
  F()->Button35->click();
  EXPECT_EQ(F()->Image4->Picture().Height(), analysis::ScaledExtent(50, rate));

  const std::vector<TSaved> saved = CloseAndRead();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_GT(saved[0].screenshot, 54);
}

TEST_F(OwnEdits, RecordingAnEmptyScreenshotOverAStoredOneAsksFirst) {
  Record("A,B,C,D,E", "first", StripShot(200, 60));
  Record("F,G,H,I,J", "no picture");
  struct Case {
    const char* party;
    bool answer;
    bool asked;
    bool kept;
  } cases[] = {
      {"A,B,C,D,E", false, true, true},    // no: the stored picture stays
      {"F,G,H,I,J", false, false, false},  // nothing stored: no question
      {"K,L,M,N,O", false, false, false},  // a new record: no question
      {"A,B,C,D,E", true, true, false},    // yes: stored without picture
  };
  for (const Case& c : cases) {
    Dialogs().Confirmations.clear();
    Dialogs().ConfirmAnswer = c.answer;
    F()->Button29->click();
    Record(c.party, QStringLiteral("remarks %1").arg(c.answer ? 1 : 0), rtl::TBitmap());
    EXPECT_EQ(Dialogs().Confirmations.size(), c.asked ? 1u : 0u) << c.party;
    if (c.asked) {
      EXPECT_TRUE(Dialogs().Confirmations[0].contains(c.party))
          << Dialogs().Confirmations[0].toStdString();
    }
    EXPECT_EQ(battles::StoredScreenshot(*F()->BBook, c.party).isEmpty(), !c.kept) << c.party;
    EXPECT_EQ(F()->BBook->FindChildByText("party", c.party)->GetStringByName("Bikou"),
              QStringLiteral("remarks %1").arg(c.answer ? 1 : 0));
  }
  const std::vector<TSaved> saved = CloseAndRead();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].screenshot, 0);
  EXPECT_EQ(saved[0].remarks, "remarks 1");
}

// --------------------------------------------------------------- the import

TEST_F(OwnEdits, TheBattleImportAsksBeforeReplacingBattlesAndShowsTheNewBook) {
  folder.Write("battle.csv", "x,K,L,M,N,O,imported\r\nx,P,Q,R,S,T\r\n");
  Record("A,B,C,D,E", "mine");
  Record("F,G,H,I,J", "mine too");
  const QString log = F()->Memo1->toPlainText();
  F()->Button27->click();
  ASSERT_EQ(Dialogs().Confirmations.size(), 1u);
  EXPECT_TRUE(Dialogs().Confirmations[0].contains("2 件"))
      << Dialogs().Confirmations[0].toStdString();
  EXPECT_EQ(F()->BattleIndex.DTekiList, (QStringList{"A,B,C,D,E", "F,G,H,I,J"}));
  EXPECT_EQ(F()->Memo1->toPlainText(), log);

  Dialogs().ConfirmAnswer = true;
  F()->Button27->click();
  ASSERT_TRUE(Dialogs().Errors.empty());
  EXPECT_EQ(F()->BattleIndex.DTekiList, (QStringList{"K,L,M,N,O", "P,Q,R,S,T"}));
  EXPECT_EQ(F()->Edit2->text(), "登録Party数= 2");
  EXPECT_EQ(F()->Memo3->toPlainText(),
            "メモ\n敵,K,L,M,N,O,\u3000備考: imported,\n敵,P,Q,R,S,T,\u3000備考: ");
  const std::vector<TSaved> saved = CloseAndRead();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].remarks, "imported,");
}

TEST_F(OwnEdits, AnImportIntoAnEmptyBookAsksNothing) {
  folder.Write("battle.csv", "x,K,L,M,N,O\r\n");
  F()->Button27->click();
  EXPECT_TRUE(Dialogs().Confirmations.empty());
  EXPECT_EQ(F()->BattleIndex.DTekiList, QStringList{"K,L,M,N,O"});
}
