// Building the character database from CSV lines against a current book.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "records/Book.h"
#include "rtl/datamodule.h"
#include "tools/CsvBuilds.h"

namespace {

QString Name(int i) { return QStringLiteral("キャラクター%1").arg(i); }

// The current book: one record with parameters for each of n names.
struct CurrentBookFixture {
  rtl::TDataModule container{nullptr};
  records::TBook* book;
  explicit CurrentBookFixture(int n) : book(new records::TBook(&container)) {
    book->SetName("Book_ID1");
    for (int i = 0; i < n; ++i) {
      auto* record = new records::TRefItem(&container);
      book->Add(record);
      record->AddDocument("CharaName", Name(i));
      record->AddDocument("GazouPara", QStringLiteral("%1,812,655,1020,733,590").arg(i));
    }
  }
};

// n lines, each naming a character of the book (the book holds min(n, 5,000)
// characters, the build's lines find them in another order).
void BM_CharaBuild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int known = std::min(n, 5000);
  CurrentBookFixture current(known);
  std::vector<QStringList> lines;
  lines.reserve(n);
  for (int i = 0; i < n; ++i)
    lines.push_back({QStringLiteral("属性%1").arg(i % 5), QStringLiteral("星%1").arg(i % 6),
                     QStringLiteral("Group %1").arg(i % 40), Name((i * 7919) % (known + 100))});
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    records::TRefItem* found = nullptr;
    const auto built = tools::BuildCharaDatabase(lines, current.book, found);
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CharaBuild)->Arg(5000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
