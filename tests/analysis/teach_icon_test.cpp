// Teaching the icon of a slot without a window: which characters are taught,
// the dialog's filter, storing the text and adding a new character.
#include <gtest/gtest.h>

#include <QStringList>

#include "analysis/GazouPara.h"
#include "analysis/IconFeatures.h"
#include "analysis/ParaCache.h"
#include "analysis/TeachIcon.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "synthetic.h"

namespace {

using analysis::TTeachEntry;

QString Para(quint32 seed) {
  // Synthetic icons are seeded, so the same seed always gives the same text.
  return analysis::FormatGazouPara(analysis::GetIconFeatures(synthetic::IconSquare(seed)));
}

// A character book of records (group 1, group 2, group 3, name, parameter text).
struct TBookFixture {
  // The book and each record are created with this container as their parent.
  rtl::TDataModule container{nullptr};
  records::TBook* book = new records::TBook(&container);
  TBookFixture() { book->SetName(QStringLiteral("Book_ID1")); }
  // Missing groups become empty strings through QStringList::value; GazouPara is written only for
  // a non-null para, so QString() leaves the field absent.
  records::TRefItem* Add(const QStringList& groups, const QString& name, const QString& para) {
    auto* record = new records::TRefItem(&container);
    book->Add(record);
    for (int i = 0; i < 3; ++i)
      record->AddDocument(QStringLiteral("CharaIdx%1").arg(i + 1), groups.value(i));
    record->AddDocument(QStringLiteral("CharaName"), name);
    if (!para.isNull()) record->AddDocument(QStringLiteral("GazouPara"), para);
    return record;
  }
  // Names in the order CharaRecords returns them, which the AddTaughtChara test uses to check
  // placement.
  QStringList Names() const {
    QStringList names;
    for (const records::TDataItem* record : analysis::CharaRecords(book))
      names << record->GetStringByName(QStringLiteral("CharaName"));
    return names;
  }
};

struct TaughtCase {
  const char* label;
  QString para;
  bool taught;
};

class Taught : public ::testing::TestWithParam<TaughtCase> {};

TEST_P(Taught, OnlyTwentySevenIntegersCount) {
  EXPECT_EQ(analysis::IsTaughtPara(GetParam().para), GetParam().taught);
}

// Only a full list of 27 integers counts: section(u',', 1) drops the first value and leaves 26, a
// trailing comma adds an empty item, a letter spoils the first number, and the battle-count line
// is not a list.
INSTANTIATE_TEST_SUITE_P(
    Texts, Taught,
    ::testing::Values(TaughtCase{"captured", Para(1), true}, TaughtCase{"empty", QString(), false},
                      TaughtCase{"twenty six", Para(1).section(u',', 1), false},
                      TaughtCase{"final comma", Para(1) + u',', false},
                      TaughtCase{"not a number", Para(1).replace(0, 1, u'z'), false},
                      TaughtCase{"battle count", QStringLiteral("登録Party数= 3"), false}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// The third record's "1,2,3" is not taught, and a null book gives no entries.
TEST(TeachEntries, ListEveryCharacterInBookOrderWithItsGroupsAndWhetherTaught) {
  TBookFixture f;
  f.Add({"火", "剣士", "前衛"}, "ミカゼ", Para(1));
  f.Add({"水"}, "アオイ", QString());
  f.Add({}, "ハル", QStringLiteral("1,2,3"));
  const std::vector<TTeachEntry> entries = analysis::TeachEntries(f.book);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name, "ミカゼ");
  EXPECT_EQ(entries[0].Groups, (std::array<QString, 3>{"火", "剣士", "前衛"}));
  EXPECT_TRUE(entries[0].Taught);
  EXPECT_EQ(entries[1].Name, "アオイ");
  EXPECT_FALSE(entries[1].Taught);
  EXPECT_FALSE(entries[2].Taught);
  EXPECT_TRUE(analysis::TeachEntries(nullptr).empty());
}

struct FilterCase {
  const char* label;
  const char* filter;
  bool matches;
};

class TeachFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TeachFilter, EveryWordInTheNameOrAGroup) {
  // The third group is empty and must not make every filter match.
  const TTeachEntry entry{QStringLiteral("ミカゼ Alpha"), {"火属性", "剣士", ""}, false};
  EXPECT_EQ(analysis::TeachFilterMatches(entry, QString::fromUtf8(GetParam().filter)),
            GetParam().matches);
}

// The filter splits on ASCII and ideographic spaces, and every word must occur in the name or in a
// group; matching ignores hiragana versus katakana, letter case and full width. "みか 水" fails
// because 水 is in neither.
INSTANTIATE_TEST_SUITE_P(Filters, TeachFilter,
                         ::testing::Values(FilterCase{"empty", "", true},
                                           FilterCase{"blanks only", " \u3000 ", true},
                                           FilterCase{"part of the name", "カゼ", true},
                                           FilterCase{"hiragana for katakana", "みかぜ", true},
                                           FilterCase{"letter case", "alpha", true},
                                           FilterCase{"full width letters", "ＡＬＰ", true},
                                           FilterCase{"a group", "剣士", true},
                                           FilterCase{"name and group", "みか\u3000火", true},
                                           FilterCase{"one word missing", "みか 水", false},
                                           FilterCase{"not there", "ハル", false}),
                         [](const auto& info) {
                           std::string name = info.param.label;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(TeachFilter, GivesThePositionsOfTheMatchingEntriesInOrder) {
  const std::vector<TTeachEntry> entries{
      {"A1", {"x", "", ""}, false}, {"B", {"y", "", ""}, true}, {"A2", {"y", "", ""}, false}};
  // "a" matches A1 and A2 ignoring case; "y" matches the groups of B and A2; an empty filter keeps
  // all three positions.
  EXPECT_EQ(analysis::FilterTeachEntries(entries, "a"), (std::vector<int>{0, 2}));
  EXPECT_EQ(analysis::FilterTeachEntries(entries, "y"), (std::vector<int>{1, 2}));
  EXPECT_EQ(analysis::FilterTeachEntries(entries, ""), (std::vector<int>{0, 1, 2}));
}

// A record is returned only when the given index still holds the given name, so index 1 with "A"
// gives null; out-of-range and negative indexes and a null book also give null.
TEST(TeachRecord, IsTheListedCharacterOrNone) {
  TBookFixture f;
  f.Add({}, "A", QString());
  records::TRefItem* b = f.Add({}, "B", QString());
  EXPECT_EQ(analysis::TeachRecord(f.book, 1, "B"), b);
  EXPECT_EQ(analysis::TeachRecord(f.book, 1, "A"), nullptr);  // the book changed
  EXPECT_EQ(analysis::TeachRecord(f.book, 2, "B"), nullptr);
  EXPECT_EQ(analysis::TeachRecord(f.book, -1, "B"), nullptr);
  EXPECT_EQ(analysis::TeachRecord(nullptr, 0, "A"), nullptr);
}

TEST(StoreIconPara, TheNextMatchThroughTheCacheUsesTheNewText) {
  TBookFixture f;
  records::TRefItem* a = f.Add({}, "A", Para(1));
  records::TRefItem* b = f.Add({}, "B", QString());
  analysis::TCharaParaCache cache;
  const std::vector<qint32> probe = analysis::GetIconFeatures(synthetic::IconSquare(7));
  // The probe comes from seed 7, and before the store no record holds its text.
  EXPECT_NE(cache.Refresh(f.book).Match(probe).BestName, "B");
  analysis::StoreIconPara(*b, Para(7));
  EXPECT_EQ(b->GetStringByName(QStringLiteral("GazouPara")), Para(7));
  // Refresh after the store returns the new text; the correlation is exactly 1.0 because Para(7)
  // was built from the same icon as the probe.
  const analysis::TParaMatch match = cache.Refresh(f.book).Match(probe);
  EXPECT_EQ(match.BestName, "B");
  EXPECT_DOUBLE_EQ(match.BestCorrel, 1.0);
  // Replacing a taught text works the same way.
  analysis::StoreIconPara(*a, Para(7));
  EXPECT_EQ(cache.Refresh(f.book).Match(probe).BestName, "A");
}

struct RefusalCase {
  const char* label;
  const char* name;
  bool refused;
};

class NewCharaName : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(NewCharaName, IsRefusedWhenItCannotNameACharacter) {
  TBookFixture f;
  f.Add({}, "ミカゼ", QString());
  // NewCharaRefusal returns a message, which is empty when the name is accepted.
  EXPECT_EQ(!analysis::NewCharaRefusal(f.book, QString::fromUtf8(GetParam().name)).isEmpty(),
            GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NewCharaName,
    ::testing::Values(RefusalCase{"new", "アオイ", false}, RefusalCase{"empty", "", true},
                      RefusalCase{"blanks", "  ", true},
                      RefusalCase{"comma splits the formation", "ア,オイ", true},
                      RefusalCase{"quote", "ア\"オイ", true},
                      RefusalCase{"the unknown mark", "未登録", true},
                      RefusalCase{"already there", "ミカゼ", true},
                      RefusalCase{"already there with a trailing blank", "ミカゼ ", true}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// A new record goes after the last record that shares the most leading groups, and after the last
// record when none shares any. N1 (A, X, P) follows C2, N3 (A, X, Z) follows C3, N4 shares only B
// and follows C4, and N2 goes to the end. " N1 " and "P " are trimmed before they are compared and
// stored.
TEST(AddTaughtChara, GoesAfterTheCharactersSharingMostOfItsGroupsOrAtTheEnd) {
  TBookFixture f;
  f.Add({"A", "X", "P"}, "C1", QString());
  f.Add({"A", "X", "P"}, "C2", QString());
  f.Add({"A", "X", "Q"}, "C3", QString());
  f.Add({"B", "Y", "R"}, "C4", QString());
  records::TRefItem* inGroup =
      analysis::AddTaughtChara(*f.book, f.container, " N1 ", {"A", "X", "P "}, Para(3));
  EXPECT_EQ(f.Names(), (QStringList{"C1", "C2", "N1", "C3", "C4"}));
  analysis::AddTaughtChara(*f.book, f.container, "N2", {"C", "", ""}, Para(4));
  EXPECT_EQ(f.Names(), (QStringList{"C1", "C2", "N1", "C3", "C4", "N2"}));
  // Only the first two groups known: after the last of them.
  analysis::AddTaughtChara(*f.book, f.container, "N3", {"A", "X", "Z"}, Para(5));
  EXPECT_EQ(f.Names(), (QStringList{"C1", "C2", "N1", "C3", "N3", "C4", "N2"}));
  analysis::AddTaughtChara(*f.book, f.container, "N4", {"B", "Z", "Z"}, Para(6));
  EXPECT_EQ(f.Names(), (QStringList{"C1", "C2", "N1", "C3", "N3", "C4", "N4", "N2"}));
  // A record as the tree pick and the CSV build make them, with the parameters.
  EXPECT_EQ(inGroup->GetStringByName(QStringLiteral("TypeName")), "未決定");
  EXPECT_EQ(inGroup->GetStringByName(QStringLiteral("CharaIdx1")), "A");
  EXPECT_EQ(inGroup->GetStringByName(QStringLiteral("CharaIdx3")), "P");
  EXPECT_EQ(inGroup->GetStringByName(QStringLiteral("CharaName")), "N1");
  EXPECT_EQ(inGroup->GetStringByName(QStringLiteral("GazouPara")), Para(3));
  // The new record is selected and can be found by its name.
  EXPECT_TRUE(inGroup->Selected());
  EXPECT_EQ(f.book->FindChildByText(QStringLiteral("CharaName"), QStringLiteral("N1")), inGroup);
}

}  // namespace
