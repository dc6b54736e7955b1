/*
 * Checks the battle index built from a book. The index holds formations and trimmed remarks in
 * book order, along with the list and count texts made from it. It also checks the exact search
 * for the first equal formation and the partial search for records holding every known name.
 */
#include <gtest/gtest.h>

#include "battles/BattleIndex.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

using namespace battles;

namespace {

class BattleBook : public ::testing::Test {
 protected:
  // Declared before book, so the container is built first and can own each test's book.
  rtl::TDataModule container{nullptr};
  records::TBook* book = nullptr;
  void SetUp() override {
    book = new records::TBook(&container);
    book->SetName("Book_ID2");
  }
  // Each record joins the book with its formation as a "party" document and its remarks under
  // Bikou.
  void Add(const QString& party, const QString& remarks) {
    auto* record = new records::TRefItem(&container);
    book->Add(record);
    record->AddDocument("party", party);
    record->SetTextByName("Bikou", remarks);
  }
};

}  // namespace

TEST_F(BattleBook, RebuildListsEveryRecordInBookOrder) {
  BattleIndex empty = BuildBattleIndex(book);
  EXPECT_EQ(BattleListText(empty), "メモ");
  EXPECT_EQ(BattleCountText(empty.DTekiList.size()), "登録Party数= 0");
  // Trailing spaces and CRLF are cut from the remarks; a CRLF between lines is kept.
  Add("A,B,C,D,E", "win with X  \r\n");
  Add("F,G,H,I,J", "line1\r\nline2");
  BattleIndex index = BuildBattleIndex(book);
  EXPECT_EQ(index.DTekiList, (QStringList{"A,B,C,D,E", "F,G,H,I,J"}));
  EXPECT_EQ(index.DMikataList, (QStringList{"win with X", "line1\r\nline2"}));
  EXPECT_EQ(BattleListText(index),
            QStringLiteral("メモ\n敵,A,B,C,D,E,\u3000備考: win with X\n敵,F,G,H,I,J,\u3000備考: line1\r\nline2"));
  EXPECT_EQ(BattleCountText(index.DTekiList.size()), "登録Party数= 2");
}

TEST_F(BattleBook, ExactSearchTakesTheFirstEqualText) {
  Add("A,B,C,D,E", "first");
  Add("a,B,C,D,E", "case");
  Add("A,B,C,D,E", "second");
  const BattleIndex index = BuildBattleIndex(book);
  // The comparison is exact, so a trailing space or one other letter case misses; of the two equal
  // texts, the first in book order wins.
  SearchResult r = SearchFormation(index, "A,B,C,D,E");
  EXPECT_TRUE(r.exact);
  EXPECT_EQ(r.hit, 0);
  EXPECT_EQ(r.remarks, "first");
  for (const QString& miss : {QStringLiteral("A,B,C,D,E "), QStringLiteral("A,B,C,D,e")}) {
    r = SearchFormation(index, miss);
    EXPECT_TRUE(r.exact);
    EXPECT_EQ(r.hit, -1) << miss.toStdString();
  }
  // A null book gives an empty index, so nothing is found.
  EXPECT_EQ(SearchFormation(BuildBattleIndex(nullptr), "A,B,C,D,E").hit, -1);
}

// The known names must all appear in a record, in any slot and also inside a longer name. For
// A,B,未登録,C,D, records 1 and 2 hold A, B, C and D. Record 4 holds A and B inside AB, and C and D
// too. Record 3 lacks D and record 5 lacks C and D.
TEST_F(BattleBook, PartialSearchNeedsEveryIdentifiedName) {
  Add("A,B,C,D,E", "1");
  Add("D,X,B,A,C", "2");
  Add("A,B,C,Y,Z", "3");
  Add("AB,C,D,Q,R", "4");
  Add("未登録,A,B,Q,R", "5");
  const BattleIndex index = BuildBattleIndex(book);
  struct Case {
    QString formation;
    QStringList lines;
  } cases[] = {
      {"A,B,未登録,C,D",
       {"部分的に一致する相手編成", "A,B,C,D,E, 備考：1", "D,X,B,A,C, 備考：2",
        "AB,C,D,Q,R, 備考：4"}},
      {"A,B,C,D,", {"部分的に一致する相手編成", "A,B,C,D,E, 備考：1", "D,X,B,A,C, 備考：2",
                    "AB,C,D,Q,R, 備考：4"}},
      // Three names needed with two unknowns; a name inside a longer one counts.
      {"A,未登録,C,,D", {"部分的に一致する相手編成", "A,B,C,D,E, 備考：1", "D,X,B,A,C, 備考：2",
                         "AB,C,D,Q,R, 備考：4"}},
      // A stored unknown mark counts as a hit: record 5 has one hit too many here.
      {"A,B,未登録,,", {"部分的に一致する相手編成", "A,B,C,D,E, 備考：1", "D,X,B,A,C, 備考：2",
                        "A,B,C,Y,Z, 備考：3", "AB,C,D,Q,R, 備考：4"}},
  };
  for (const Case& c : cases) {
    SearchResult r = SearchFormation(index, c.formation);
    EXPECT_FALSE(r.exact);
    EXPECT_EQ(r.lines, c.lines) << c.formation.toStdString();
  }
}
