/*
 * Tests TParaBook, which converts candidate texts once and then matches probes, against
 * RankEveryCandidate, which parses and correlates every text for each probe. The two must agree
 * field for field, including exact correlations. Also tests TCharaParaCache: Refresh must return a
 * book that matches the records::TBook as it is after any kind of edit. That book must reconvert
 * only the records that changed, and give no candidates for a null book.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "analysis/ParaCache.h"
#include "analysis/TekiShot.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"
#include "synthetic.h"
#include "util/PelkStatistics.h"

namespace {

using analysis::TParaCandidate;
using analysis::TParaMatch;
using Ints = std::vector<qint32>;

Ints Features(quint32 seed) { return analysis::GetIconFeatures(synthetic::IconSquare(seed)); }

// Every candidate correlated and ranked, strictly greater only.
TParaMatch RankEveryCandidate(const Ints& probe, const std::vector<TParaCandidate>& candidates) {
  TParaMatch match;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // An empty text is skipped and is not reported as rejected.
    if (candidates[i].GazouPara.isEmpty()) continue;
    Ints values;
    if (!analysis::ParseGazouPara(candidates[i].GazouPara, values)) {
      match.Rejected.push_back(static_cast<int>(i));
      continue;
    }
    double r = 0.0;
    // Another value count or a failed correlation is skipped silently.
    if (values.size() != probe.size() || !util::GetSoukanR(&probe, &values, r)) continue;
    // The second is raised first and then shifted if r also beats the best. E.g. best 0.9, second
    // 0.5: r 0.95 ends as best 0.95 and second 0.9, while r 0.9 only makes second 0.9, so ties
    // keep the earlier best.
    if (r > match.SecondCorrel) {
      match.SecondCorrel = r;
      match.SecondName = candidates[i].CharaName;
    }
    if (r > match.BestCorrel) {
      match.SecondCorrel = match.BestCorrel;
      match.SecondName = match.BestName;
      match.BestCorrel = r;
      match.BestName = candidates[i].CharaName;
    }
  }
  return match;
}

// Plain equality on the doubles, so the two rankings must produce identical values.
void ExpectSameMatch(const TParaMatch& match, const TParaMatch& expected) {
  EXPECT_EQ(match.BestName, expected.BestName);
  EXPECT_EQ(match.BestCorrel, expected.BestCorrel);
  EXPECT_EQ(match.SecondName, expected.SecondName);
  EXPECT_EQ(match.SecondCorrel, expected.SecondCorrel);
  EXPECT_EQ(match.Rejected, expected.Rejected);
}

// A one-unit change to one value, giving a near tie just below 1.
Ints Nudged(Ints values, size_t at, qint32 by) {
  values[at] += by;
  return values;
}

// Ties, near ties one unit apart, perfect multiples, opposites and odd texts.
std::vector<TParaCandidate> CloseCandidates() {
  // Every fifth seed adds an exact copy, a copy nudged at index 3 and a doubled copy that
  // correlates at 1. Four odd texts follow: unparsable, empty, flat and too short.
  std::vector<TParaCandidate> book;
  for (quint32 seed = 1; seed <= 40; ++seed) {
    const Ints f = Features(seed);
    book.push_back({QStringLiteral("c%1").arg(seed), analysis::FormatGazouPara(f)});
    if (seed % 5 == 0) {
      book.push_back({QStringLiteral("same%1").arg(seed), analysis::FormatGazouPara(f)});
      book.push_back(
          {QStringLiteral("near%1").arg(seed), analysis::FormatGazouPara(Nudged(f, 3, 1))});
      Ints doubled = f;
      for (qint32& v : doubled) v *= 2;
      book.push_back({QStringLiteral("twice%1").arg(seed), analysis::FormatGazouPara(doubled)});
    }
  }
  book.push_back({"broken", "1,,2"});
  book.push_back({"empty", ""});
  book.push_back({"flat", analysis::FormatGazouPara(Ints(27, 5))});
  book.push_back({"short", "1,2,3"});
  return book;
}

// Probes 41 to 45 have no exact entry. The rest cover a nudge, a negation, a flat list and a short
// list, so every ranking path is compared.
TEST(ParaBook, RanksAsCorrelatingEveryCandidateRanks) {
  const std::vector<TParaCandidate> book = CloseCandidates();
  const analysis::TParaBook converted(book);
  std::vector<Ints> probes;
  for (quint32 seed = 1; seed <= 45; ++seed) probes.push_back(Features(seed));
  probes.push_back(Nudged(Features(10), 3, 1));
  probes.push_back(Nudged(Features(7), 20, -1));
  Ints negated = Features(3);
  for (qint32& v : negated) v = -v;
  probes.push_back(negated);
  probes.push_back(Ints(27, 9));
  probes.push_back({1, 2, 3});
  for (const Ints& probe : probes)
    ExpectSameMatch(converted.Match(probe), RankEveryCandidate(probe, book));
}

// The huge candidate's sums overflow in the correlation, and Match must raise EIntOverflow for it.
// A two-value probe has no candidate of its count, so nothing is computed and nothing raises.
TEST(ParaBook, OverflowRaisesWhereTheCoefficientWould) {
  const qint32 big = std::numeric_limits<qint32>::max();
  const std::vector<TParaCandidate> book = {{"a", "1,2,3"},
                                            {"huge", QStringLiteral("%1,1,1").arg(big)}};
  const analysis::TParaBook converted(book);
  EXPECT_THROW(converted.Match({3, 2, 1}), rtl::EIntOverflow);
  EXPECT_NO_THROW(converted.Match({1, 2}));  // no candidate of that count
  EXPECT_THROW(converted.Match({big, 1, 0}), rtl::EIntOverflow);
}

// ---------------------------------------------------------- the kept book

// Public: the table of edits below reaches into the fixture.
class ParaCache : public ::testing::Test {
 public:
  // Also called once per row of the edit table. Each call replaces FContainer through make_unique,
  // releasing the previous container, and builds twelve records c1 to c12.
  void SetUp() override {
    FContainer = std::make_unique<rtl::TDataModule>(nullptr);
    FBook = new records::TBook(FContainer.get());
    for (quint32 seed = 1; seed <= 12; ++seed) AddRecord(seed);
  }
  // CharaName is added first, so GazouPara is document 1 of each record, which the edits that
  // delete or rename by index rely on.
  records::TRefItem* AddRecord(quint32 seed) {
    auto* item = new records::TRefItem(FContainer.get());
    FBook->Add(item);
    item->AddDocument("CharaName", QStringLiteral("c%1").arg(seed));
    item->AddDocument("GazouPara", analysis::FormatGazouPara(Features(seed)));
    return item;
  }
  records::TDataItem* Record(int index) {
    return static_cast<records::TDataItem*>(FBook->Items()->GetItem(index));
  }
  // The kept book must rank as a conversion of the book as it now is.
  void ExpectCurrent(analysis::TCharaParaCache& cache) {
    const std::vector<TParaCandidate> now = analysis::CharaCandidates(FBook);
    const analysis::TParaBook& kept = cache.Refresh(FBook);
    ASSERT_EQ(kept.Entries().size(), now.size());
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_EQ(kept.Entries()[i].CharaName, now[i].CharaName);
    for (quint32 seed = 1; seed <= 14; ++seed)
      ExpectSameMatch(kept.Match(Features(seed)), RankEveryCandidate(Features(seed), now));
  }

  std::unique_ptr<rtl::TDataModule> FContainer;
  records::TBook* FBook = nullptr;
};

// Each row starts from a fresh fixture and a new cache, then refreshes before the edit so the
// cache holds a book the edit can make stale.
TEST_F(ParaCache, FollowsEveryKindOfEdit) {
  const QString other = analysis::FormatGazouPara(Features(13));
  const struct {
    const char* what;
    std::function<void(ParaCache&)> edit;
  } edits[] = {
      {"parameter save", [&](ParaCache& t) { t.Record(3)->SetTextByName("GazouPara", other); }},
      {"broken text", [](ParaCache& t) { t.Record(4)->SetTextByName("GazouPara", "1,,2"); }},
      {"text emptied", [](ParaCache& t) { t.Record(5)->SetTextByName("GazouPara", ""); }},
      {"renamed", [](ParaCache& t) { t.Record(6)->SetTextByName("CharaName", "new"); }},
      {"text deleted", [](ParaCache& t) { t.Record(7)->DeleteDocument(1); }},
      {"text renamed", [](ParaCache& t) { t.Record(8)->ChangeTextName("GazouPara", "Old"); }},
      {"lines edited",
       [&](ParaCache& t) { t.Record(9)->FindText("GazouPara")->Strings()->Add(other); }},
      {"line replaced",
       [&](ParaCache& t) { t.Record(2)->FindText("GazouPara")->Strings()->Put(0, other); }},
      {"lines cleared",
       [](ParaCache& t) { t.Record(2)->FindText("GazouPara")->Strings()->Clear(); }},
      {"renamed through the name list", [](ParaCache& t) { t.Record(3)->Documents()->Put(1, "X"); }},
      {"text inserted before",
       [&](ParaCache& t) {
         t.Record(4)->Documents()->Insert(0, "GazouPara");
         t.Record(4)->FindText("GazouPara")->SetText(other);
       }},
      {"texts assigned",
       [](ParaCache& t) { t.Record(5)->TextList()->Assign(t.Record(6)->TextList()); }},
      {"record removed", [](ParaCache& t) { delete t.Record(0); }},
      {"record moved", [](ParaCache& t) { t.Record(11)->SetItemIndex(0); }},
      {"record added", [](ParaCache& t) { t.AddRecord(14); }},
      {"book replaced",
       [](ParaCache& t) {
         // The book object itself is replaced, so the cache must not keep a result keyed only on
         // the previous pointer.
         delete t.FBook;
         t.FBook = new records::TBook(t.FContainer.get());
         for (quint32 seed = 14; seed >= 9; --seed) t.AddRecord(seed);
       }},
      // Made the same way, the new records are likely to take the old addresses.
      {"book made again",
       [&](ParaCache& t) {
         delete t.FBook;
         t.FBook = new records::TBook(t.FContainer.get());
         for (quint32 seed = 1; seed <= 12; ++seed) t.AddRecord(seed);
         t.Record(7)->SetTextByName("GazouPara", other);
       }},
  };
  // The order is refresh, edit, refresh, and the second ExpectCurrent checks the kept book against
  // the edited one.
  for (const auto& row : edits) {
    SCOPED_TRACE(row.what);
    SetUp();
    analysis::TCharaParaCache cache;
    ExpectCurrent(cache);
    row.edit(*this);
    ExpectCurrent(cache);
  }
}

// Buffer addresses show what was reconverted: entry 1 keeps its buffer across both refreshes,
// while entry 3 gets a new one holding Features(20).
TEST_F(ParaCache, ConvertsOnlyWhatChanged) {
  analysis::TCharaParaCache cache;
  const analysis::TParaBook* first = &cache.Refresh(FBook);
  const qint32* kept = first->Entries()[1].Values.data();
  const qint32* changed = first->Entries()[3].Values.data();
  EXPECT_EQ(cache.Refresh(FBook).Entries()[1].Values.data(), kept);
  Record(3)->SetTextByName("GazouPara", analysis::FormatGazouPara(Features(20)));
  const analysis::TParaBook& after = cache.Refresh(FBook);
  EXPECT_EQ(after.Entries()[1].Values.data(), kept);
  EXPECT_NE(after.Entries()[3].Values.data(), changed);
  EXPECT_EQ(after.Entries()[3].Values, Features(20));
}

// Refreshing with a book first shows that a later null book clears the kept entries rather than
// reusing them.
TEST_F(ParaCache, NoBookGivesNoCandidates) {
  analysis::TCharaParaCache cache;
  cache.Refresh(FBook);
  EXPECT_TRUE(cache.Refresh(nullptr).Entries().empty());
  EXPECT_EQ(cache.Refresh(nullptr).Match(Features(1)).BestName, QString());
}

}  // namespace
