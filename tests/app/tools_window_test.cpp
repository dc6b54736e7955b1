// The management tools of the window: building the databases from CSV files.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "RecordTexts.h"
#include "app/window/Controls.h"
#include "app/window/LogLines.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"
#include "tools/CsvBuilds.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// The tree as indented lines.
QStringList TreeLines(QTreeWidget* tree) {
  // Walks each top-level item depth-first and indents every item's first column by two spaces per
  // level, so a grandchild "P" becomes "    P" and the list order is the tree's display order.
  QStringList lines;
  // A std::function rather than a plain lambda, so that the walk can call itself; it appends to
  // lines by reference.
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
    lines << QString(depth * 2, u' ') + item->text(0);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
  return lines;
}

// The dynamic_cast yields null when the i-th item is not a TRefItem, and the callers dereference
// the result directly.
records::TRefItem* RecordAt(records::TBook* book, int i) {
  return dynamic_cast<records::TRefItem*>(book->Items()->Items(i));
}

// Each test gets a fresh folder; Start must run before F(), and reassigning or resetting form
// destroys the window that F() pointed to.
class ToolsWindow : public ::testing::Test {
 protected:
  TAppFolder folder;
  std::unique_ptr<TTestForm> form;
  void Start() {
    // make_unique builds the new form before the assignment releases the old one, so for a moment
    // both exist; tests that need the old one gone first reset form themselves.
    form = std::make_unique<TTestForm>(folder, "kanri_mode");
    (*form)->show();
  }
  app::TForm1* F() { return form->Form.get(); }
  // The formations of the battle file on disk, read back.
  QStringList SavedParties() {
    // A separate data module, so the check reads what the close wrote to disk rather than the
    // window's book in memory.
    rtl::TDataModule reread(nullptr);
    persistence::ReadComponentResFile(folder.File("Party.dfm"), &reread);
    auto* book = dynamic_cast<records::TBook*>(reread.FindComponent("Book_ID2"));
    QStringList parties;
    // A missing book gives a one-entry marker list, so the comparison fails with a readable value
    // instead of dereferencing null.
    if (!book) return {"no Book_ID2"};
    for (int i = 0; i < book->Items()->Count(); ++i)
      parties << RecordAt(book, i)->GetStringByName("party");
    return parties;
  }
};

}  // namespace

TEST_F(ToolsWindow, BuildCarriesParametersWritesTheFileAndReloads) {
  // Two four-field lines; with no Chara.dfm yet, the start imports them.
  folder.Write("chara.csv", "A,X,P,Alpha\r\nA,X,Q,Beta\r\n");
  Start();  // the fallback import gives Alpha and Beta without parameters
  auto* alpha = dynamic_cast<records::TRefItem*>(F()->DBook->FindChildByText("CharaName", "Alpha"));
  ASSERT_NE(alpha, nullptr);
  // A parameter that exists only in memory; the build must carry it over by character name.
  alpha->SetTextByName("GazouPara", "1,2,3");
  F()->DChara = alpha;
  // Alpha's line gains a fifth field that the expected record texts below leave out, and Gamma is
  // a character that the old book lacks.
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
  // Beta existed without a parameter, so it gets an empty GazouPara, while Gamma, being new, ends
  // at its name with no GazouPara at all.
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 1)).last(), "GazouPara=");
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 2)).last(), "CharaName=Gamma");
  // IDs follow line order from 1, so the third line's record is 3.
  EXPECT_EQ(RecordAt(book, 2)->ID(), 3u);
  // The picked character is the last line's search result, found again in the new book.
  EXPECT_EQ(F()->DChara, nullptr);
  // Consecutive lines that share A and X share those nodes, so Beta's Q hangs under the same X as
  // P; B starts new groups.
  F()->Button31->click();
  EXPECT_EQ(TreeLines(F()->TreeView1),
            (QStringList{"A", "  X", "    P", "      Alpha", "    Q", "      Beta", "B", "  Y",
                         "    R", "      Gamma"}));
}

TEST_F(ToolsWindow, TheDatabaseThatABuildReplacesStaysAmongTheBackups) {
  folder.Write("chara.csv", "A,X,P,Alpha\r\n");
  Start();
  F()->DBook->FindChildByText("CharaName", "Alpha")->SetTextByName("GazouPara", "1,2,3");
  ASSERT_TRUE(F()->close());
  // The database as the close wrote it, with Alpha's parameter in it.
  const QByteArray taught = folder.Read("Chara.dfm");
  Start();
  // With Alpha absent from the list, the build's database loses Alpha's parameter, so only the
  // backup still holds it.
  folder.Write("chara.csv", "B,Y,R,Gamma\r\n");  // a list that lacks Alpha
  F()->Button1->click();
  ASSERT_TRUE(form->Dialogs->Errors.empty());
  // The replaced database is kept byte for byte as the first backup.
  EXPECT_EQ(folder.Read("chara.ba1"), taught);
  ASSERT_TRUE(F()->close());
  // The build's file is no close of its own: the last close stays the newest backup.
  EXPECT_EQ(folder.Read("chara.ba1"), taught);
  EXPECT_FALSE(folder.Exists("chara.ba2"));
}

TEST_F(ToolsWindow, AShortLineStopsTheBuildWithNothingWritten) {
  // No chara.csv is written before the start, so the character book starts empty.
  Start();
  // The blank middle line has no fields, so the first missing index is 0 and the build stops
  // before anything is written.
  folder.Write("chara.csv", "A,X,P,Alpha\r\n\r\nA,X,Q,Beta\r\n");
  F()->Button1->click();
  ASSERT_EQ(form->Dialogs->Errors.size(), 1u);
  EXPECT_TRUE(form->Dialogs->Errors[0].contains("(0)"));
  EXPECT_FALSE(folder.Exists("chara.dfm"));
  EXPECT_EQ(F()->DBook->Items()->Count(), 0);
}

TEST_F(ToolsWindow, AFailedBuildChangesNoDatabaseButSetsThePickedCharacter) {
  folder.Write("chara.csv", "A,X,P,Alpha\r\nA,X,Q,Beta\r\n");
  Start();  // the fallback import: Alpha and Beta
  // Button12 records the formation shown in Label4 into the battle book, so the close has a
  // Party.dfm to write.
  F()->Label4->setText("A,B,C,D,E");
  F()->Button12->click();
  F()->close();  // both databases on disk
  const QByteArray charaFile = folder.Read("Chara.dfm");
  const QByteArray partyFile = folder.Read("Party.dfm");
  // The first form is destroyed before Start builds another, so the second window reads the files
  // that the close just wrote.
  form.reset();
  Start();
  records::TBook* book = F()->DBook;
  auto* alpha = dynamic_cast<records::TRefItem*>(book->FindChildByText("CharaName", "Alpha"));
  auto* beta = dynamic_cast<records::TRefItem*>(book->FindChildByText("CharaName", "Beta"));
  ASSERT_NE(alpha, nullptr);
  F()->DChara = beta;
  // The second line has only two fields, so the error names index 2.
  folder.Write("chara.csv", "A,X,P,Alpha\r\nA,X\r\n");
  F()->Button1->click();
  ASSERT_EQ(form->Dialogs->Errors.size(), 1u);
  EXPECT_TRUE(form->Dialogs->Errors[0].contains("(2)"));
  // The search of line 1 ran before line 2 stopped the build.
  EXPECT_EQ(F()->DChara, alpha);
  // The same book object with its two records: a failed build neither swaps nor empties it, and
  // neither file changes on disk.
  ASSERT_EQ(F()->DBook, book);
  EXPECT_EQ(book->Items()->Count(), 2);
  EXPECT_EQ(folder.Read("Chara.dfm"), charaFile);
  EXPECT_EQ(folder.Read("Party.dfm"), partyFile);
}

TEST_F(ToolsWindow, AnEmptyCsvFileIsRefusedAndChangesNothing) {
  Start();
  // One record in each book, added directly, so that a refused build would show as a changed
  // pointer or count.
  auto* battle = new records::TRefItem(F()->PartyContainer);
  F()->BBook->Add(battle);
  battle->AddDocument("party", "A,B,C,D,E");
  auto* chara = new records::TRefItem(F()->CharaContainer);
  F()->DBook->Add(chara);
  chara->AddDocument("CharaName", "Alpha");
  records::TBook* charaBook = F()->DBook;
  records::TBook* battleBook = F()->BBook;
  for (const char* name : {"chara.csv", "battle.csv"}) {
    folder.Write(name, "");
    // Cleared before each click, so the comparison sees only that click's message; Button1 builds
    // characters and Button27 imports battles.
    form->Dialogs->Messages.clear();
    (QString(name) == "chara.csv" ? F()->Button1 : F()->Button27)->click();
    EXPECT_EQ(form->Dialogs->Messages,
              std::vector<QString>{QString(name) + " に行がないため、作成を中止します"});
    EXPECT_TRUE(form->Dialogs->Errors.empty());
  }
  EXPECT_FALSE(folder.Exists("chara.dfm"));
  ASSERT_EQ(F()->DBook, charaBook);
  EXPECT_EQ(charaBook->Items()->Count(), 1);
  ASSERT_EQ(F()->BBook, battleBook);
  EXPECT_EQ(battleBook->Items()->Count(), 1);
}

TEST_F(ToolsWindow, ABattleFileWithAShortLineChangesNothing) {
  Start();
  auto* battle = new records::TRefItem(F()->PartyContainer);
  F()->BBook->Add(battle);
  battle->AddDocument("party", "A,B,C,D,E");
  records::TBook* battleBook = F()->BBook;
  struct Case {
    const char* text;
    // "x,K,L" has fields 0 to 2, so 3 is first missing; "x,F,G,H,I" has fields 0 to 4, so 5; the
    // blank battle line reports 1.
    const char* index;  // of the first missing field
    const char* line;   // where the error says it is
    // The logged formation is the five fields after the first: "x,F,G,H,I,J" logs "F,G,H,I,J".
    QString logged;     // the formations of the lines before, one a line
  } cases[] = {
      {"x,F,G,H,I,J\r\nx,K,L\r\n", "3", "battle.csv の 2 行目", "\nF,G,H,I,J"},
      {"x,F,G,H,I,J\r\n\r\nx,K,L,M,N,O\r\n", "1", "battle.csv の 2 行目", "\nF,G,H,I,J"},
      {"x,F,G,H,I\r\n", "5", "battle.csv の 1 行目", ""},
  };
  // Every confirmation is answered yes, so each import goes on until it reaches its short line.
  form->Dialogs->ConfirmAnswer = true;
  for (const Case& c : cases) {
    folder.Write("battle.csv", c.text);
    form->Dialogs->Errors.clear();
    // Captured before each click, so only the text that this click appends is compared.
    const QString memo = F()->Memo1->toPlainText();
    F()->Button27->click();
    ASSERT_EQ(form->Dialogs->Errors.size(), 1u);
    const QString& error = form->Dialogs->Errors[0];
    // The error begins with the list-index message for the missing field, followed by the place in
    // the file.
    EXPECT_TRUE(error.startsWith(rtl::Format(rtl::msg::ListIndexError, {c.index})))
        << error.toStdString();
    EXPECT_TRUE(error.contains(c.line)) << error.toStdString();
    ASSERT_EQ(F()->BBook, battleBook);
    EXPECT_EQ(battleBook->Items()->Count(), 1);
    // The lines before the short one are logged, as each was taken.
    EXPECT_EQ(F()->Memo1->toPlainText(), memo + c.logged);
  }
  // The close writes the battle book as it was.
  F()->close();
  EXPECT_EQ(SavedParties(), QStringList{"A,B,C,D,E"});
}

TEST_F(ToolsWindow, LoadingTheCharacterDatabaseKeepsABattleBookInMemory) {
  folder.Write("chara.csv", "A,X,P,Alpha\r\n");
  // Built but never shown, so neither database is loaded; the party container is created by hand
  // to give BBook somewhere to live.
  form = std::make_unique<TTestForm>(folder, "kanri_mode");  // not shown: nothing loaded
  F()->CreatePartyContainer(F());
  auto* battle = new records::TRefItem(F()->PartyContainer);
  F()->BBook->Add(battle);
  battle->AddDocument("party", "A,B,C,D,E");
  records::TBook* battleBook = F()->BBook;
  // Button21 loads the character database; with chara.csv and no Chara.dfm, that is the fallback
  // import of one record.
  F()->Button21->click();
  ASSERT_NE(F()->DBook, nullptr);
  EXPECT_EQ(F()->DBook->Items()->Count(), 1);  // the fallback import
  ASSERT_EQ(F()->BBook, battleBook);
  EXPECT_EQ(battleBook->Items()->Count(), 1);
  // Once loaded, the button does nothing.
  records::TBook* charaBook = F()->DBook;
  // A second click leaves the loaded book object in place and raises no error.
  F()->Button21->click();
  EXPECT_EQ(F()->DBook, charaBook);
  EXPECT_TRUE(form->Dialogs->Errors.empty());
}

TEST_F(ToolsWindow, ACharacterRebuildKeepsTheBattlesRecordedSinceStart) {
  folder.Write("chara.csv", "A,X,P,Alpha\r\n");
  Start();
  F()->Label4->setText("A,B,C,D,E");
  F()->Button12->click();
  // Recording one formation sets the shown count to one.
  ASSERT_EQ(F()->Edit2->text(), "登録Party数= 1");
  records::TBook* battleBook = F()->BBook;
  F()->Button1->click();
  ASSERT_TRUE(form->Dialogs->Errors.empty());
  EXPECT_EQ(F()->DBook->Items()->Count(), 1);
  // The battle book in memory is the same, so the list and the count still hold.
  EXPECT_EQ(F()->BBook, battleBook);
  // The formation list and the count survive the character rebuild, since the battle book object
  // is the same.
  EXPECT_EQ(F()->BattleIndex.DTekiList, QStringList{"A,B,C,D,E"});
  EXPECT_EQ(F()->Edit2->text(), "登録Party数= 1");
  F()->close();
  EXPECT_EQ(SavedParties(), QStringList{"A,B,C,D,E"});
}

TEST_F(ToolsWindow, TreeFromTheCsvFile) {
  Start();
  // The third line has an empty name, which becomes a leaf with empty text under Q.
  folder.Write("chara.csv", "A,X,P,Alpha\r\nA,X,Q,Beta\r\nA,X,Q,\r\n");
  F()->Button30->click();
  // Two clicks still give one copy of each node, so the button empties the tree before building.
  F()->Button30->click();
  EXPECT_EQ(TreeLines(F()->TreeView1),
            (QStringList{"A", "  X", "    P", "      Alpha", "    Q", "      Beta", "      "}));
  // Called directly, the build appends without emptying: the seven lines become 14.
  F()->MakeTreeViewByCSV();
  EXPECT_EQ(TreeLines(F()->TreeView1).size(), 14);
  // A short line stops with the nodes added for the lines before, and the
  // error names its first missing field.
  const std::pair<const char*, const char*> shortLines[] = {
      {"B,Y", "2"}, {"", "0"}, {"B", "1"}, {"B,Y,R", "3"}};
  for (const auto& [line, index] : shortLines) {
    folder.Write("chara.csv", QByteArray("A,X,P,Alpha\r\n") + line + "\r\nC,Z,S,Gamma\r\n");
    form->Dialogs->Errors.clear();
    F()->Button30->click();
    EXPECT_EQ(TreeLines(F()->TreeView1), (QStringList{"A", "  X", "    P", "      Alpha"}));
    EXPECT_EQ(form->Dialogs->Errors,
              std::vector<QString>{tools::CsvLineMessage(
                  rtl::Format(rtl::msg::ListIndexError, {index}), "chara.csv", 2, 4)})
        << line;
  }
}

TEST_F(ToolsWindow, BattleImportReplacesTheBattleBook) {
  Start();
  auto* old = new records::TRefItem(F()->PartyContainer);
  F()->BBook->Add(old);
  old->AddDocument("party", "OLD,1,2,3,4");
  // Fields after the sixth go into the remark, each followed by a comma: "one,two" is stored as
  // "one,two,".
  folder.Write("battle.csv", "x,A,B,C,D,E,go first\r\nx,F,G,H,I,J,one,two\r\n");
  form->Dialogs->ConfirmAnswer = true;
  F()->Button27->click();
  ASSERT_TRUE(form->Dialogs->Errors.empty());
  records::TBook* book = F()->BBook;
  ASSERT_EQ(book->Items()->Count(), 2);
  EXPECT_EQ(book->Name(), "Book_ID2");
  // Records are named after the book with a running number from 1.
  EXPECT_EQ(RecordAt(book, 0)->Name(), "Book_ID2_1");
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 1)),
            (QStringList{"TypeName=未決定", "party=F,G,H,I,J", "Bikou=one,two,"}));
  EXPECT_TRUE(F()->Memo1->toPlainText().endsWith("A,B,C,D,E\nF,G,H,I,J"));
  // A recording afterwards lands in the book that the next start reads.
  F()->Label4->setText("K,L,M,N,O");
  // A recording after the import goes to the new book, so the file holds the two imported records
  // plus one.
  F()->Button12->click();
  F()->close();
  rtl::TDataModule reread(nullptr);
  persistence::ReadComponentResFile(folder.File("Party.dfm"), &reread);
  auto* saved = dynamic_cast<records::TBook*>(reread.FindComponent("Book_ID2"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Items()->Count(), 3);
}

TEST_F(ToolsWindow, AHugeImportLogsItsFirstLinesAndCountsTheRest) {
  Start();
  const qsizetype lines = app::TLogLines::kMaxLines + 2;
  QByteArray csv;
  // Each line's sixth field is its index, so the log shows which lines were kept.
  for (qsizetype i = 0; i < lines; ++i) csv += "x,A,B,C,D," + QByteArray::number(i) + "\r\n";
  folder.Write("battle.csv", csv);
  F()->Button27->click();
  ASSERT_TRUE(form->Dialogs->Errors.empty());
  EXPECT_EQ(F()->BBook->Items()->Count(), lines);
  const QStringList log = F()->Memo1->toPlainText().split(u'\n');
  const qsizetype first = log.indexOf("A,B,C,D,0");
  ASSERT_GE(first, 0);
  // From the first formation on, the log has kMaxLines formations plus one closing line that
  // counts the rest; were kMaxLines 3, five lines would log 0, 1 and 2, then a count of 2.
  ASSERT_EQ(log.size() - first, app::TLogLines::kMaxLines + 1);
  EXPECT_EQ(log[log.size() - 2], QString("A,B,C,D,%1").arg(app::TLogLines::kMaxLines - 1));
  EXPECT_TRUE(log.back().contains("ほか 2 行")) << log.back().toStdString();
}

TEST_F(ToolsWindow, RenumberedCopyIsWrittenToTheBattleFile) {
  Start();
  for (int i = 0; i < 3; ++i) {
    auto* r = new records::TRefItem(F()->PartyContainer);
    F()->BBook->Add(r);
    // IDs are given in adding order, so P0, P1 and P2 get 1, 2 and 3.
    r->AddDocument("party", QString("P%1,B,C,D,E").arg(i));
  }
  // Deleting the record also takes it out of the book, which then holds two.
  delete RecordAt(F()->BBook, 0);
  // Button32 writes a renumbered copy, so P1 is 1 in the file but keeps ID 2 in memory.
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
  // Only a component with this exact name is removed.
  temp->SetName("book_TEMP");
  const int before = F()->CharaContainer->ComponentCount();
  F()->Button33->click();
  EXPECT_EQ(F()->CharaContainer->ComponentCount(), before - 1);
  F()->Button33->click();
  // A second click finds nothing to remove and leaves the other components alone.
  EXPECT_EQ(F()->CharaContainer->ComponentCount(), before - 1);
}
