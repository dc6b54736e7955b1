// Near matches after an exact miss: the recorded formations sharing four, or
// else three, of the five characters as whole names in any slot order.
#include <gtest/gtest.h>

#include <cctype>

#include "battles/BattleIndex.h"
#include "battles/NearMatches.h"

using namespace battles;

namespace {

// An index of formations whose remarks are r0, r1, ... in order.
BattleIndex Index(const QStringList& formations) {
  // Formations go to DTekiList and remarks to DMikataList at the same index, so entry i has
  // remarks "ri".
  BattleIndex index;
  for (qsizetype i = 0; i < formations.size(); ++i) {
    index.DTekiList << formations[i];
    index.DMikataList << QStringLiteral("r%1").arg(i);
  }
  return index;
}

struct NearCase {
  const char* label;
  QStringList book;
  QString searched;
  QStringList memo;  // what the list shows: headings and lines
};

// Lets gtest show a failing case by its label.
void PrintTo(const NearCase& c, std::ostream* out) { *out << c.label; }

const QString kFour = QStringLiteral("近い相手編成（5体中4体が一致）");
const QString kThree = QStringLiteral("近い相手編成（5体中3体が一致）");
const QString kFive = QStringLiteral("近い相手編成（5体中5体が一致）");

// In the first case A,B,C,D,E is searched. B,A,C,D,X shares A,B,C,D and E,D,C,Q,A shares E,D,C,A,
// so both share four. A,B,C,X,Y shares three and A,B,X,Y,Z two, so neither is listed. In the
// A,A,B,C,D case, A,B,C,D,X shares four with one A, while A,A,B,C,X shares four by using both As.
const NearCase kCases[] = {
    {"four in any order, book order",
     {"B,A,C,D,X", "A,B,X,Y,Z", "E,D,C,Q,A", "A,B,C,X,Y"},
     "A,B,C,D,E",
     {kFour, "B,A,C,D,X, 備考：r0", "E,D,C,Q,A, 備考：r2"}},
    {"threes only when none holds four",
     {"A,B,X,Y,Z", "C,B,A,X,Y", "Z,E,X,D,A", "P,Q,R,S,T"},
     "A,B,C,D,E",
     {kThree, "C,B,A,X,Y, 備考：r1", "Z,E,X,D,A, 備考：r2"}},
    {"threes are left out beside a four",
     {"C,B,A,X,Y", "A,B,C,D,Z"},
     "A,B,C,D,E",
     {kFour, "A,B,C,D,Z, 備考：r1"}},
    {"none with two or fewer", {"A,B,X,Y,Z", "P,Q,R,S,T"}, "A,B,C,D,E", {}},
    {"an empty book", {}, "A,B,C,D,E", {}},
    {"whole names only, not parts of longer ones",
     {"AB,BC,CD,DE,EA", "A1,B,C,D,X"},
     "A,B,C,D,E",
     {kThree, "A1,B,C,D,X, 備考：r1"}},
    {"a name stored twice counts once",
     {"A,A,A,A,X", "A,A,B,C,X"},
     "A,B,C,D,E",
     {kThree, "A,A,B,C,X, 備考：r1"}},
    {"a name searched twice needs two slots",
     {"A,B,C,D,X", "A,A,B,C,X"},
     "A,A,B,C,D",
     {kFour, "A,B,C,D,X, 備考：r0", "A,A,B,C,X, 備考：r1"}},
    {"the same five in another order come first",
     {"A,B,C,D,X", "E,D,C,B,A"},
     "A,B,C,D,E",
     {kFive, "E,D,C,B,A, 備考：r1", kFour, "A,B,C,D,X, 備考：r0"}},
    {"the unknown mark in a record is no character",
     {"A,B,C,未登録,未登録"},
     "A,B,C,D,E",
     {kThree, "A,B,C,未登録,未登録, 備考：r0"}},
};

class NearMatches : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearMatches, ListTheFormationsSharingMostOfTheFive) {
  const NearCase& c = GetParam();
  // The index is built straight from the case's lists, with no book.
  const BattleIndex index = Index(c.book);
  const SearchResult result = SearchFormation(index, c.searched);
  // A five-name search with no equal text is exact with hit -1 and no lines; the near matches are
  // returned separately.
  EXPECT_TRUE(result.exact);
  EXPECT_EQ(result.hit, -1);
  EXPECT_TRUE(result.lines.isEmpty());
  EXPECT_EQ(NearMatchLines(index, result.near), c.memo);
}

// gtest allows only letters, digits and underscores in test names, so every other character of the
// label becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Cases, NearMatches, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.label;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(NearMatches, TellHowManyEachShares) {
  const BattleIndex index = Index({"A,B,C,D,X", "X,Y,Z,A,B", "A,B,C,Y,Z"});
  // X,Y,Z,A,B shares two and A,B,C,Y,Z shares three, which are left out beside the four of entry
  // 0.
  const std::vector<NearMatch> near = FindNearMatches(index, "A,B,C,D,E");
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].entry, 0);
  EXPECT_EQ(near[0].shared, 4);
  EXPECT_EQ(SharedNames({"A", "B", "C", "D", "E"}, "A,B,C,Y,Z"), 3);
  EXPECT_EQ(SharedNames({"A", "B"}, ""), 0);
  // A quoted stored field "A,B" is one name, so it matches the searched name A,B; together with C,
  // that gives 2.
  EXPECT_EQ(SharedNames({"A,B", "C"}, "\"A,B\",C"), 2);
}

TEST(NearMatches, AnExactHitAndThePartialSearchStayAsTheyWere) {
  const BattleIndex index = Index({"A,B,C,D,X", "A,B,C,D,E"});
  const SearchResult hit = SearchFormation(index, "A,B,C,D,E");
  EXPECT_EQ(hit.hit, 1);
  EXPECT_EQ(hit.remarks, "r1");
  EXPECT_TRUE(hit.near.empty());
  // A formation with the unknown mark takes the partial search, not the near one, and lists every
  // entry holding A, B, C and D.
  const SearchResult partial = SearchFormation(index, "A,B,C,D,未登録");
  EXPECT_FALSE(partial.exact);
  EXPECT_EQ(partial.lines, (QStringList{"部分的に一致する相手編成", "A,B,C,D,X, 備考：r0",
                                        "A,B,C,D,E, 備考：r1"}));
  EXPECT_TRUE(partial.near.empty());
}

TEST(NearMatches, NeedFiveKnownNames) {
  const BattleIndex index = Index({"A,B,C,D,X"});
  // Near matches need exactly five fields, none empty or unknown; four, six, an empty slot, the
  // unknown mark and an empty text all give none.
  for (const QString& searched :
       {QStringLiteral("A,B,C,D"), QStringLiteral("A,B,C,D,E,F"), QStringLiteral("A,B,C,D,"),
        QStringLiteral("A,B,C,D,未登録"), QString()})
    EXPECT_TRUE(FindNearMatches(index, searched).empty()) << searched.toStdString();
}

}  // namespace
