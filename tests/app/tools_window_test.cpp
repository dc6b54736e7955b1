// The management tools of the window: building the databases from CSV files.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "persistence/resfile.h"
#include "RecordTexts.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// The tree as indented lines.
QStringList TreeLines(QTreeWidget* tree) {
  QStringList lines;
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
    lines << QString(depth * 2, u' ') + item->text(0);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
  return lines;
}

records::TRefItem* RecordAt(records::TBook* book, int i) {
  return dynamic_cast<records::TRefItem*>(book->Items()->Items(i));
}

class ToolsWindow : public ::testing::Test {
 protected:
  TAppFolder folder;
  std::unique_ptr<TTestForm> form;
  void Start() {
    form = std::make_unique<TTestForm>(folder, "kanri_mode");
    (*form)->show();
  }
  app::TForm1* F() { return form->Form.get(); }
};

}  // namespace

TEST_F(ToolsWindow, BuildCarriesParametersWritesTheFileAndReloads) {
  folder.Write("chara.csv", "A,X,P,Alpha\r\nA,X,Q,Beta\r\n");
  Start();  // the fallback import gives Alpha and Beta without parameters
  auto* alpha = dynamic_cast<records::TRefItem*>(F()->DBook->FindChildByText("CharaName", "Alpha"));
  ASSERT_NE(alpha, nullptr);
  alpha->SetTextByName("GazouPara", "1,2,3");
  F()->DChara = alpha;
  folder.Write("chara.csv", "A,X,P,Alpha,memo\r\nA,X,Q,Beta\r\nB,Y,R,Gamma\r\n");
  F()->Button1->click();
  ASSERT_TRUE(form->Dialogs->Errors.empty());
  EXPECT_FALSE(folder.Files().contains("Chara.dfm"));  // one file, the system's spelling
  ASSERT_TRUE(folder.Exists("chara.dfm"));
  records::TBook* book = F()->DBook;
  ASSERT_EQ(book->Items()->Count(), 3);
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 0)),
            (QStringList{"TypeName=未決定", "CharaIdx1=A", "CharaIdx2=X", "CharaIdx3=P",
                         "CharaName=Alpha", "GazouPara=1,2,3"}));
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 1)).last(), "GazouPara=");
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 2)).last(), "CharaName=Gamma");
  EXPECT_EQ(RecordAt(book, 2)->ID(), 3u);
  // The picked character is the last line's search result, found again in the new book.
  EXPECT_EQ(F()->DChara, nullptr);
  F()->Button31->click();
  EXPECT_EQ(TreeLines(F()->TreeView1),
            (QStringList{"A", "  X", "    P", "      Alpha", "    Q", "      Beta", "B", "  Y",
                         "    R", "      Gamma"}));
}

TEST_F(ToolsWindow, AShortLineStopsTheBuildWithNothingWritten) {
  Start();
  folder.Write("chara.csv", "A,X,P,Alpha\r\n\r\nA,X,Q,Beta\r\n");
  F()->Button1->click();
  ASSERT_EQ(form->Dialogs->Errors.size(), 1u);
  EXPECT_TRUE(form->Dialogs->Errors[0].contains("(0)"));
  EXPECT_FALSE(folder.Exists("chara.dfm"));
  EXPECT_EQ(F()->DBook->Items()->Count(), 0);
}

TEST_F(ToolsWindow, TreeFromTheCsvFile) {
  Start();
  folder.Write("chara.csv", "A,X,P,Alpha\r\nA,X,Q,Beta\r\nA,X,Q,\r\n");
  F()->Button30->click();
  F()->Button30->click();
  EXPECT_EQ(TreeLines(F()->TreeView1),
            (QStringList{"A", "  X", "    P", "      Alpha", "    Q", "      Beta", "      "}));
  F()->MakeTreeViewByCSV();
  EXPECT_EQ(TreeLines(F()->TreeView1).size(), 14);
  // A short line stops with the nodes added for the lines before.
  folder.Write("chara.csv", "A,X,P,Alpha\r\nB,Y\r\n");
  F()->Button30->click();
  EXPECT_EQ(TreeLines(F()->TreeView1), (QStringList{"A", "  X", "    P", "      Alpha"}));
  EXPECT_EQ(form->Dialogs->Errors.size(), 1u);
}

TEST_F(ToolsWindow, BattleImportReplacesTheBattleBook) {
  Start();
  auto* old = new records::TRefItem(F()->PartyContainer);
  F()->BBook->Add(old);
  old->AddDocument("party", "OLD,1,2,3,4");
  folder.Write("battle.csv", "x,A,B,C,D,E,go first\r\nx,F,G,H,I,J,one,two\r\n");
  F()->Button27->click();
  ASSERT_TRUE(form->Dialogs->Errors.empty());
  records::TBook* book = F()->BBook;
  ASSERT_EQ(book->Items()->Count(), 2);
  EXPECT_EQ(book->Name(), "Book_ID2");
  EXPECT_EQ(RecordAt(book, 0)->Name(), "Book_ID2_1");
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 1)),
            (QStringList{"TypeName=未決定", "party=F,G,H,I,J", "Bikou=one,two,"}));
  EXPECT_TRUE(F()->Memo1->toPlainText().endsWith("A,B,C,D,E\nF,G,H,I,J"));
  // A recording afterwards lands in the book that the next start reads.
  F()->Label4->setText("K,L,M,N,O");
  F()->Button12->click();
  F()->close();
  rtl::TDataModule reread(nullptr);
  persistence::ReadComponentResFile(folder.File("Party.dfm"), &reread);
  auto* saved = dynamic_cast<records::TBook*>(reread.FindComponent("Book_ID2"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Items()->Count(), 3);
}

TEST_F(ToolsWindow, RenumberedCopyIsWrittenToTheBattleFile) {
  Start();
  for (int i = 0; i < 3; ++i) {
    auto* r = new records::TRefItem(F()->PartyContainer);
    F()->BBook->Add(r);
    r->AddDocument("party", QString("P%1,B,C,D,E").arg(i));
  }
  delete RecordAt(F()->BBook, 0);
  F()->Button32->click();
  ASSERT_TRUE(folder.Exists("party.dfm"));
  rtl::TDataModule reread(nullptr);
  persistence::ReadComponentResFile(folder.File("party.dfm"), &reread);
  auto* copy = dynamic_cast<records::TBook*>(reread.FindComponent("Book_ID2"));
  ASSERT_EQ(copy->Items()->Count(), 2);
  EXPECT_EQ(RecordAt(copy, 0)->ID(), 1u);
  EXPECT_EQ(RecordAt(copy, 1)->GetStringByName("party"), "P2,B,C,D,E");
  EXPECT_EQ(F()->BBook->Items()->Count(), 2);  // the book in memory is unchanged
  EXPECT_EQ(RecordAt(F()->BBook, 0)->ID(), 2u);
}

TEST_F(ToolsWindow, Button33RemovesOnlyBookTemp) {
  Start();
  auto* temp = new rtl::TComponent(F()->CharaContainer);
  temp->SetName("book_TEMP");
  const int before = F()->CharaContainer->ComponentCount();
  F()->Button33->click();
  EXPECT_EQ(F()->CharaContainer->ComponentCount(), before - 1);
  F()->Button33->click();
  EXPECT_EQ(F()->CharaContainer->ComponentCount(), before - 1);
}
