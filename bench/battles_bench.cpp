/*
 * Benchmarks of the battle index: its rebuild and list text, the same list set into a plain text
 * edit, a partial formation search, and an exact miss that gathers near matches. Each fixture
 * builds a book of range(0) records, and the items-processed figure is records times iterations.
 */
#include <benchmark/benchmark.h>

#include <QPlainTextEdit>

#include "BenchApplication.h"
#include "battles/BattleIndex.h"
#include "battles/NearMatches.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

// A battle book of n records whose formations draw on 60 character names.
struct BattleBookFixture {
  // Declared before book, so the container exists when book's initializer takes its address.
  rtl::TDataModule container{nullptr};
  records::TBook* book;
  explicit BattleBookFixture(int n) : book(new records::TBook(&container)) {
    book->SetName("Book_ID2");
    for (int i = 0; i < n; ++i) {
      auto* record = new records::TRefItem(&container);
      book->Add(record);
      QStringList names;
      // Since 7 and 60 share no factor, record i and record i + 60 get the same five names, so a
      // book holds only 60 distinct formations; record 1's are 7, 20, 33, 46 and 59.
      for (int k = 0; k < 5; ++k) names << QStringLiteral("キャラ%1").arg((i * 7 + k * 13) % 60);
      record->AddDocument("party", names.join(u','));
      record->AddDocument("Bikou", QStringLiteral("勝ち: キャラ%1 で押し切り").arg(i % 60));
    }
  }
};

void BM_BattleIndexRebuild(benchmark::State& state) {
  BattleBookFixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    battles::BattleIndex index = battles::BuildBattleIndex(fixture.book);
    QString text = battles::BattleListText(index);
    // Keeps the list text from being optimised away.
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BattleIndexRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window's rebuild: the index, then the list into the memo control.
void BM_BattleListIntoMemo(benchmark::State& state) {
  // The text edit needs the application object, so it is made before any widget.
  bench::EnsureApplication();
  BattleBookFixture fixture(static_cast<int>(state.range(0)));
  QPlainTextEdit memo;
  memo.resize(650, 189);
  for (auto _ : state) {
    battles::BattleIndex index = battles::BuildBattleIndex(fixture.book);
    memo.setPlainText(battles::BattleListText(index));
    benchmark::DoNotOptimize(memo.document()->blockCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BattleListIntoMemo)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PartialSearch(benchmark::State& state) {
  BattleBookFixture fixture(static_cast<int>(state.range(0)));
  const battles::BattleIndex index = battles::BuildBattleIndex(fixture.book);
  // Three of the names are fixture names, "未登録" is used by no record (the fixture only has キャラ0 to
  // キャラ59), and the trailing comma leaves the fifth field empty.
  const QString formation = QStringLiteral("キャラ7,キャラ20,未登録,キャラ46,");
  for (auto _ : state) {
    battles::SearchResult result = battles::SearchFormation(index, formation);
    benchmark::DoNotOptimize(result.lines.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PartialSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An exact miss of five known names: the whole book is counted for near matches.
void BM_ExactMissWithNearMatches(benchmark::State& state) {
  BattleBookFixture fixture(static_cast<int>(state.range(0)));
  const battles::BattleIndex index = battles::BuildBattleIndex(fixture.book);
  // These are record 1's five names with the first two swapped.
  const QString formation = QStringLiteral("キャラ20,キャラ7,キャラ33,キャラ46,キャラ59");
  size_t found = 0;
  for (auto _ : state) {
    battles::SearchResult result = battles::SearchFormation(index, formation);
    // Overwritten each iteration; the last count is reported once as the "near" counter.
    found = result.near.size();
    QStringList lines = battles::NearMatchLines(index, result.near);
    benchmark::DoNotOptimize(lines.size());
  }
  state.counters["near"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExactMissWithNearMatches)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
