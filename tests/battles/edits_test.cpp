// Recording over stored screenshots, the undo of a delete, and the remarks
// without the program's own notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battles/BattleEdits.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/memorystream.h"

namespace {

// Fixture giving each test one book, named Book_ID2 and built with the data module passed as its
// owner; the raw pointer is only replaced, never deleted, by the fixture itself.
class Book : public ::testing::Test {
 protected:
  // Declared before book so that, by member declaration order, the container already exists when
  // NewBook runs in book's initializer.
  std::unique_ptr<rtl::TDataModule> container = std::make_unique<rtl::TDataModule>(nullptr);
  records::TBook* book = NewBook();

  records::TBook* NewBook() {
    auto* b = new records::TBook(container.get());
    // The restore test expects a record with identifier 2 in this book to be named Book_ID2_2, so
    // this name is the stem of its records' names.
    b->SetName("Book_ID2");
    return b;
  }
  records::TRefItem* Record(const QString& party, const QString& remarks,
                            const QByteArray& screenshot = {}) {
    // Records go through the same path the program uses, into this fixture's book and container;
    // with no screenshot given, an empty byte array is passed.
    return battles::RecordBattle(*book, *container, party, remarks, screenshot);
  }
  // Identifiers in the book's item order, so a test can check both which records exist and where
  // they stand.
  QList<quint32> IDs() const {
    QList<quint32> ids;
    for (int i = 0; i < book->Items()->Count(); ++i)
      ids << static_cast<records::TDataItem*>(book->Items()->Items(i))->ID();
    return ids;
  }
};

}  // namespace

// Three records take identifiers 1, 2, 3 in order. After the middle one is deleted and restored,
// the list is again 1, 2, 3, so it returns to its old place with its old identifier, name, remarks
// and screenshot.
TEST_F(Book, UndoPutsTheRecordBackWithItsIdentifierAndPlace) {
  Record("A,B,C,D,E", "one");
  Record("F,G,H,I,J", "two", "BMpicture");
  Record("K,L,M,N,O", "three");
  const auto deleted = battles::DeleteBattleKeeping(*book, "F,G,H,I,J");
  ASSERT_NE(deleted, nullptr);
  // An empty refusal text is how the restore says it is allowed.
  EXPECT_EQ(battles::RestoreRefusal(*book, *deleted), QString());
  records::TRefItem* back = battles::RestoreBattle(*book, *container, *deleted);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(IDs(), (QList<quint32>{1, 2, 3}));
  EXPECT_EQ(back->Name(), "Book_ID2_2");
  EXPECT_EQ(back->GetStringByName("Bikou"), "two");
  EXPECT_EQ(battles::StoredScreenshot(*book, "F,G,H,I,J"), "BMpicture");
}

// The formation A,B,C,D,E is deleted and then recorded again with new remarks, so undoing the
// delete would give two records of one formation.
TEST_F(Book, UndoRefusesAFormationRecordedAgainAndChangesNothing) {
  Record("A,B,C,D,E", "old remarks");
  const auto deleted = battles::DeleteBattleKeeping(*book, "A,B,C,D,E");
  ASSERT_NE(deleted, nullptr);
  Record("A,B,C,D,E", "new remarks");
  const QString why = battles::RestoreRefusal(*book, *deleted);
  EXPECT_TRUE(why.contains("もう一度登録")) << why.toStdString();
  EXPECT_TRUE(why.contains("A,B,C,D,E")) << why.toStdString();
  // A refused restore returns null and leaves the one re-recorded record, with its new remarks, as
  // it was.
  EXPECT_EQ(battles::RestoreBattle(*book, *container, *deleted), nullptr);
  ASSERT_EQ(book->Items()->Count(), 1);
  EXPECT_EQ(static_cast<records::TDataItem*>(book->Items()->Items(0))->GetStringByName("Bikou"),
            "new remarks");
  // Another letter case is another formation: that one comes back.
  delete book->Items()->Items(0);
  // Lowercase a makes a different formation here, so no record now holds A,B,C,D,E and the restore
  // goes through, giving two records.
  Record("a,B,C,D,E", "other");
  EXPECT_NE(battles::RestoreBattle(*book, *container, *deleted), nullptr);
  EXPECT_EQ(book->Items()->Count(), 2);
}

TEST_F(Book, UndoRefusesABookThatReplacedTheOneOfTheDelete) {
  Record("A,B,C,D,E", "one");
  const auto deleted = battles::DeleteBattleKeeping(*book, "A,B,C,D,E");
  ASSERT_NE(deleted, nullptr);
  // An import or a load destroys the book; the next may live at its address.
  delete book;
  book = NewBook();
  Record("F,G,H,I,J", "imported");
  const QString why = battles::RestoreRefusal(*book, *deleted);
  EXPECT_TRUE(why.contains("読み込み直された")) << why.toStdString();
  EXPECT_EQ(battles::RestoreBattle(*book, *container, *deleted), nullptr);
  // Only the imported record is left; nothing from the old book came back.
  EXPECT_EQ(IDs(), QList<quint32>{1});
}

TEST_F(Book, UndoKeepsIdentifiersUniqueWhenAMergeBroughtTheDeletedOne) {
  Record("A,B,C,D,E", "one");
  Record("F,G,H,I,J", "two");
  const auto deleted = battles::DeleteBattleKeeping(*book, "A,B,C,D,E");
  ASSERT_NE(deleted, nullptr);
  // A merged record keeps the identifier it had in its own file.
  records::TRefItem* merged = Record("K,L,M,N,O", "merged");
  // The merged record now holds identifier 1, the one the deleted record had, so the restore
  // cannot reuse it.
  merged->SetID(1);
  records::TRefItem* back = battles::RestoreBattle(*book, *container, *deleted);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetStringByName("Bikou"), "one");
  // With 1 taken, the restored record gets 4, above the three identifiers issued by the three
  // Record calls.
  EXPECT_EQ(back->ID(), 4u);
  QList<quint32> ids = IDs();
  // Sorted because only the set of identifiers is checked here, not where the restored record was
  // placed.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (QList<quint32>{1, 2, 4}));
}

// The screenshot comes from the formation's first record; a record without one, or a formation
// differing only in letter case, gives an empty array.
TEST_F(Book, StoredScreenshotOfTheFirstRecordOfTheFormation) {
  Record("A,B,C,D,E", "", "BMfirst");
  Record("F,G,H,I,J", "");
  EXPECT_EQ(battles::StoredScreenshot(*book, "A,B,C,D,E"), "BMfirst");
  EXPECT_EQ(battles::StoredScreenshot(*book, "F,G,H,I,J"), QByteArray());
  EXPECT_EQ(battles::StoredScreenshot(*book, "a,B,C,D,E"), QByteArray());
}

// Each case lists the notices the program wrote, the memo as it stands and the remarks expected. A
// notice is removed only as a whole line, once per Add, along with its line break. A notice inside
// a typed line stays, and so does a second copy of a notice added once. With no notices, the memo
// is returned unchanged.
TEST(ProgramLines, TheRemarksLeaveOutOnlyTheProgramsOwnLines) {
  struct Case {
    const char* label;
    QStringList notices;
    QString memo;
    QString remarks;
  } cases[] = {
      {"nothing written", {}, "won\r\n該当なし", "won\r\n該当なし"},
      {"not found", {"該当なし"}, "該当なし", ""},
      {"typed after", {"該当なし"}, "該当なし\r\nwon with X", "won with X"},
      {"typed before", {"削除完了"}, "X first\r\n削除完了\r\n", "X first\r\n"},
      {"typed into it", {"該当なし"}, "該当なし、でも勝てた", "該当なし、でも勝てた"},
      {"merge",
       {"/home/p/party.dfm", "編成データを3 件追加"},
       "won\r\n/home/p/party.dfm\r\n編成データを3 件追加",
       "won"},
      {"typed among",
       {"/home/p/party.dfm", "編成データを3 件追加"},
       "/home/p/party.dfm\r\nmine\r\n編成データを3 件追加\r\nmore",
       "mine\r\nmore"},
      {"once each", {"該当なし"}, "該当なし\r\n該当なし", "該当なし"},
      {"deleted by the player", {"該当なし"}, "own words", "own words"},
  };
  for (const Case& c : cases) {
    // A fresh set per case, so notices from one case never strip lines of another.
    battles::TProgramLines lines;
    for (const QString& notice : c.notices) lines.Add(notice);
    EXPECT_EQ(lines.Remarks(c.memo), c.remarks) << c.label;
  }
  // After Clear, no notice is remembered, so the memo comes back whole.
  battles::TProgramLines cleared;
  cleared.Add("該当なし");
  cleared.Clear();
  EXPECT_EQ(cleared.Remarks("該当なし"), "該当なし");
}
