/*
 * Tests the comma text form of icon feature lists and the ranking of named candidates against a
 * probe list. FormatGazouPara joins values with commas and no spaces. ParseGazouPara replaces the
 * output only on success and otherwise reports the offending field. MatchGazouPara parses each
 * candidate and correlates it with the probe when the value counts agree. It keeps the best and
 * second strictly positive correlations, lets the earlier candidate win ties, and lists the
 * indices of texts that would not parse.
 */
#include "analysis/GazouPara.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/IconFeatures.h"
#include "synthetic.h"
#include "util/PelkStatistics.h"

namespace {

using analysis::FormatGazouPara;
using analysis::MatchGazouPara;
using analysis::ParseGazouPara;
using analysis::TParaCandidate;
using analysis::TParaMatch;
using Ints = std::vector<qint32>;

// A synthetic square per seed, so equal seeds give equal 27-value lists.
Ints Features(quint32 seed) { return analysis::GetIconFeatures(synthetic::IconSquare(seed)); }

// With a positive factor the result correlates with the input at exactly 1, and the offset shifts
// the values without changing that.
Ints Scaled(const Ints& values, qint32 factor, qint32 offset = 0) {
  Ints out;
  for (const qint32 v : values) out.push_back(v * factor + offset);
  return out;
}

// Twenty-six commas means 27 values. The list starts as {-1}, so an exact match shows that parsing
// replaces it rather than appending.
TEST(GazouPara, FormatAndParseRoundTrip) {
  EXPECT_EQ(FormatGazouPara({1, -2, 70125, 0}), QStringLiteral("1,-2,70125,0"));
  EXPECT_EQ(FormatGazouPara({}), QString());
  for (const quint32 seed : {1u, 2u, 3u}) {
    const Ints features = Features(seed);
    const QString text = FormatGazouPara(features);
    EXPECT_FALSE(text.contains(u' '));
    EXPECT_EQ(text.count(u','), 26);
    Ints back{-1};
    ASSERT_TRUE(ParseGazouPara(text, back));
    EXPECT_EQ(back, features);
  }
}

// The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit
// int. A quoted field, a leading space and the "$" hexadecimal form ($10 is 16) are all accepted.
TEST(GazouPara, ParsesWhatTheIntegerConversionTakes) {
  const struct {
    const char* text;
    Ints values;
  } table[] = {{"", {}},
               {"7", {7}},
               {"+5,-0,-2147483648,2147483647", {5, 0, -2147483647 - 1, 2147483647}},
               {"\"12\",3", {12, 3}},
               {" 4,$10", {4, 16}}};
  for (const auto& row : table) {
    Ints values{-1};
    EXPECT_TRUE(ParseGazouPara(QString::fromUtf8(row.text), values)) << row.text;
    EXPECT_EQ(values, row.values) << row.text;
  }
}

// A semicolon is not a separator, so "1;2" is one bad field. On each failure the list keeps its 42
// and the bad field is reported, empty for an empty field.
TEST(GazouPara, RejectsFieldsThatAreNotIntegers) {
  const struct {
    const char* text;
    const char* bad;
  } table[] = {{"1,2,", ""},   {"1,,2", ""},     {",1", ""},
               {"1,a,3", "a"}, {"1,2 ,3", "2 "}, {"2147483648", "2147483648"},
               {"1;2", "1;2"}, {"-", "-"},       {"1.5", "1.5"}};
  for (const auto& row : table) {
    Ints values{42};
    QString bad = QStringLiteral("unchanged");
    EXPECT_FALSE(ParseGazouPara(QString::fromUtf8(row.text), values, &bad)) << row.text;
    EXPECT_EQ(values, Ints{42}) << row.text;
    EXPECT_EQ(bad, QString::fromUtf8(row.bad)) << row.text;
  }
}

TParaCandidate Candidate(const char* name, const Ints& values) {
  return {QString::fromUtf8(name), FormatGazouPara(values)};
}

// The probe's own text correlates at exactly 1.0, and a correct text is never listed as rejected.
TEST(MatchGazouPara, OwnParametersWinWithOne) {
  const Ints probe = Features(5);
  const std::vector<TParaCandidate> book{Candidate("A", Features(1)), Candidate("B", probe),
                                         Candidate("C", Features(9))};
  const TParaMatch match = MatchGazouPara(probe, book);
  EXPECT_EQ(match.BestName, QStringLiteral("B"));
  EXPECT_EQ(match.BestCorrel, 1.0);
  EXPECT_LT(match.SecondCorrel, 1.0);
  EXPECT_TRUE(match.Rejected.empty());
}

TEST(MatchGazouPara, RanksBestAndSecond) {
  const Ints probe{1, 2, 3, 4, 5, 6};
  const Ints weak{1, 3, 2, 6, 4, 5};    // positive, below 1
  const Ints mirror{6, 5, 4, 3, 2, 1};  // -1
  // The same correlation routine gives the expected value, so the equality checks below can be
  // exact.
  double weakR = 0.0;
  ASSERT_TRUE(util::GetSoukanR(&probe, &weak, weakR));
  ASSERT_GT(weakR, 0.0);
  ASSERT_LT(weakR, 1.0);
  // Replacing requires strictly greater, so of two equal candidates the earlier is best and the
  // later is second at 1. Negative, flat (six nines) and other-length or empty texts never rank,
  // and none of them counts as rejected.
  const struct {
    const char* name;
    std::vector<TParaCandidate> book;
    const char* best;
    double bestR;
    const char* second;
    double secondR;
  } table[] = {
      {"empty book", {}, "", 0.0, "", 0.0},
      {"earlier of equal wins", {Candidate("A", probe), Candidate("B", probe)}, "A", 1, "B", 1},
      {"rising", {Candidate("W", weak), Candidate("S", Scaled(probe, 2, 7))}, "S", 1, "W", weakR},
      {"falling", {Candidate("S", Scaled(probe, 3)), Candidate("W", weak)}, "S", 1, "W", weakR},
      {"negative never ranks", {Candidate("M", mirror)}, "", 0.0, "", 0.0},
      {"flat never ranks", {Candidate("F", Ints(6, 9)), Candidate("W", weak)}, "W", weakR, "", 0},
      {"other counts ignored",
       {Candidate("Short", Ints(probe.begin(), probe.end() - 1)), {"Empty", ""}},
       "",
       0.0,
       "",
       0.0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const TParaMatch match = MatchGazouPara(probe, row.book);
    EXPECT_EQ(match.BestName, QString::fromUtf8(row.best));
    EXPECT_EQ(match.BestCorrel, row.bestR);
    EXPECT_EQ(match.SecondName, QString::fromUtf8(row.second));
    EXPECT_EQ(match.SecondCorrel, row.secondR);
  }
}

// A trailing comma and "x" fail to parse and are reported by index in order, while Good (probe ×
// 2) still wins at 1.0.
TEST(MatchGazouPara, SkipsAndReportsBrokenTexts) {
  const Ints probe = Features(3);
  std::vector<TParaCandidate> book{{"Bad1", FormatGazouPara(probe) + ","},
                                   Candidate("Good", Scaled(probe, 2)),
                                   {"Bad2", QStringLiteral("x")}};
  const TParaMatch match = MatchGazouPara(probe, book);
  EXPECT_EQ(match.BestName, QStringLiteral("Good"));
  EXPECT_EQ(match.BestCorrel, 1.0);
  EXPECT_EQ(match.Rejected, (std::vector<int>{0, 2}));
}

// An all-black square gives 27 zeros, a flat list, so nothing correlates with it, not even its own
// copy in B.
TEST(MatchGazouPara, BlackIconMatchesNothing) {
  const Ints probe = analysis::GetIconFeatures(rtl::TBitmap(53, 53, Qt::black));
  ASSERT_EQ(probe, Ints(27, 0));
  const std::vector<TParaCandidate> book{Candidate("A", Features(1)), Candidate("B", probe)};
  const TParaMatch match = MatchGazouPara(probe, book);
  EXPECT_TRUE(match.BestName.isEmpty());
  EXPECT_EQ(match.BestCorrel, 0.0);
}

// The five icons of a strip, cut at their offsets, each find their own character.
TEST(MatchGazouPara, IdentifiesEveryIconOfAStrip) {
  // The book holds seeds 20 to 29, which include the five strip seeds, so each cut must pick its
  // own seed over nine others.
  const std::array<quint32, 5> seeds{21, 22, 23, 24, 25};
  const synthetic::Strip strip = synthetic::FiveIconStrip(seeds, 10, 7, 11, 5);
  std::vector<TParaCandidate> book;
  for (quint32 seed = 20; seed < 30; ++seed)
    book.push_back({QString::number(seed), FormatGazouPara(Features(seed))});
  for (int i = 0; i < 5; ++i) {
    // Cutting at left plus the icon's offset, on the strip's top row, must give exactly the placed
    // icon, so the correlation is exactly 1.0.
    const rtl::TBitmap square =
        analysis::CutIconSquare(strip.shot, strip.left + strip.offsets[i], strip.top);
    const TParaMatch match = MatchGazouPara(analysis::GetIconFeatures(square), book);
    EXPECT_EQ(match.BestName, QString::number(seeds[i]));
    EXPECT_EQ(match.BestCorrel, 1.0);
    EXPECT_GT(match.BestCorrel, match.SecondCorrel);
  }
}

}  // namespace
