// velda-db as a whole process: start-up, the read of one file, exit. The
// processor time is the child's own (user and system), from its resource usage.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "LargeDatabases.h"
#include "StreamClasses.h"

namespace {

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A character database of count records, in dir.
QString CharacterFile(const QTemporaryDir& dir, int count) {
  bench::RegisterStreamClasses();
  const QString path = dir.filePath(QStringLiteral("Chara%1.dfm").arg(count));
  bench::WriteCharacterFile(path, count);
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
