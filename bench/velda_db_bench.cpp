// velda-db as a whole process: start-up, the read of one file, exit. The
// processor time is the child's own (user and system), from its resource usage.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "StreamClasses.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A character database of count records with the usual six named texts.
QString CharacterFile(const QTemporaryDir& dir, int count) {
  bench::RegisterStreamClasses();
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  auto* book = new records::TBook(container.get());
  book->SetName(QStringLiteral("Book_ID1"));
  for (int i = 0; i < count; ++i) {
    auto* item = new records::TRefItem(container.get());
    book->Add(item);
    item->AddDocument(QStringLiteral("CharaIdx1"), QStringLiteral("属性%1").arg(i % 5));
    item->AddDocument(QStringLiteral("CharaIdx2"), QStringLiteral("星%1").arg(i % 6));
    item->AddDocument(QStringLiteral("CharaIdx3"), QStringLiteral("Group %1").arg(i % 40));
    item->AddDocument(QStringLiteral("CharaName"), QStringLiteral("キャラクター%1").arg(i));
    QStringList parameters;
    for (int k = 0; k < 27; ++k) parameters << QString::number(500 + (i * 31 + k * 17) % 700);
    item->AddDocument(QStringLiteral("GazouPara"), parameters.join(u','));
    item->SetSelected(true);
  }
  const QString path = dir.filePath(QStringLiteral("Chara%1.dfm").arg(count));
  persistence::WriteComponentResFile(path, container.get());
  return path;
}

void CheckProcess(benchmark::State& state, int records) {
  QTemporaryDir dir;
  const QString file = CharacterFile(dir, records);
  double cpu = 0.0;
  for (auto _ : state) {
    const double before = ChildrenCpuSeconds();
    QProcess process;
    process.start(QStringLiteral(VELDA_DB), {QStringLiteral("check"), file});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
      state.SkipWithError("velda-db check failed");
      return;
    }
    cpu += ChildrenCpuSeconds() - before;
  }
  state.counters["cpu_ms"] = benchmark::Counter(1000 * cpu / state.iterations());
}

void BM_VeldaDbCheckEmptyBook(benchmark::State& state) { CheckProcess(state, 0); }
void BM_VeldaDbCheck5000Characters(benchmark::State& state) { CheckProcess(state, 5000); }
BENCHMARK(BM_VeldaDbCheckEmptyBook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VeldaDbCheck5000Characters)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
