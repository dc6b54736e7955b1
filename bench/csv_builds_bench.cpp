// The CSV builds from their files: the time, and the peak memory of a child
// process that does nothing else (VmHWM of /proc/self/status), against the
// file's size and the memory that the records built keep.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "BenchApplication.h"
#include "ProcessMemory.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

namespace {

// One battle per line until the file holds megabytes MB: about 100 bytes of
// UTF-8 a line, or, short, about 37 bytes of ASCII (the most records a file holds).
QByteArray BattleCsv(qint64 megabytes, bool shortLines = false) {
  QByteArray bytes;
  bytes.reserve(megabytes << 20);
  for (int i = 0; bytes.size() < (megabytes << 20); ++i) {
    if (shortLines) {
      bytes += QStringLiteral("x,A%1,B%2,C%3,D%4,E%5,memo %5\r\n")
                   .arg(i % 97)
                   .arg(i % 89)
                   .arg(i % 83)
                   .arg(i % 79)
                   .arg(i)
                   .toUtf8();
      continue;
    }
    QStringList fields{QString::number(i)};
    for (int k = 0; k < 5; ++k) fields << QStringLiteral("キャラ%1").arg((i * 7 + k * 13) % 60);
    fields << QStringLiteral("勝ち: キャラ%1 で押し切り").arg(i % 60)
           << QStringLiteral("%1").arg(i);
    bytes += fields.join(u',').toUtf8() + "\r\n";
  }
  return bytes;
}

// n characters, one per line.
QByteArray CharaCsv(qint64 n) {
  QByteArray bytes;
  for (qint64 i = 0; i < n; ++i)
    bytes += QStringLiteral("属性%1,星%2,Group %3,キャラクター%4\r\n")
                 .arg(i % 5)
                 .arg(i % 6)
                 .arg(i % 40)
                 .arg(i)
                 .toUtf8();
  return bytes;
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  return path;
}

double StatusMB(const char* field) { return static_cast<double>(bench::StatusKb(field)) / 1024.0; }

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct TFigures {
  double seconds = 0;
  double cpuSeconds = 0;  // the child's processor time, user and system
  double peakMB = 0;      // above the child's memory before the work
  double keptMB = 0;      // what the work's result keeps, its file's text released
  bool failed = false;
};

// Runs work in a child process, so that its peak is its own; work returns
// what it built, which stays alive while the memory it keeps is read.
template <class Work>
TFigures InChild(Work work) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    TFigures figures;
    try {
      const double base = StatusMB("VmRSS:");
      QElapsedTimer timer;
      timer.start();
      const double cpuBefore = CpuSeconds();
      const auto kept = work();
      figures.seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
      figures.cpuSeconds = CpuSeconds() - cpuBefore;
      figures.keptMB = StatusMB("VmRSS:") - base;
      figures.peakMB = StatusMB("VmHWM:") - base;
    } catch (...) {
      figures.failed = true;
    }
    if (write(fds[1], &figures, sizeof figures) != sizeof figures) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  TFigures figures;
  if (read(fds[0], &figures, sizeof figures) != sizeof figures) figures.failed = true;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return figures;
}

void Report(benchmark::State& state, const TFigures& figures, double fileMB) {
  if (figures.failed) state.SkipWithError("the build failed");
  state.SetIterationTime(figures.seconds);
  state.counters["cpu_s"] = figures.cpuSeconds;
  state.counters["file_MB"] = fileMB;
  state.counters["peak_MB"] = figures.peakMB;
  state.counters["kept_MB"] = figures.keptMB;
  // The reading's own share of the peak, in file sizes.
  state.counters["read_x_file"] = (figures.peakMB - figures.keptMB) / fileMB;
}

// The battle import without the window: read, decode, build.
void BM_BattleCsvBuild(benchmark::State& state) {
  QTemporaryDir folder;
  const QByteArray bytes = BattleCsv(state.range(0), state.range(1) != 0);
  const QString path = WriteFile(folder, "battle.csv", bytes);
  const double fileMB = static_cast<double>(bytes.size()) / (1 << 20);
  for (auto _ : state)
    Report(state, InChild([&] {
             rtl::TCsvLines lines(rtl::ReadTextFile(path));
             qint64 logged = 0;
             return tools::BuildBattleDatabase(lines, [&](const QString&) { ++logged; });
           }),
           fileMB);
}
BENCHMARK(BM_BattleCsvBuild)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// "B_DB作成(設計)" of the real window: the import, the management log and the
// swap of the battle book.
void BM_BattleCsvImportWindow(benchmark::State& state) {
  QTemporaryDir folder;
  const QByteArray bytes = BattleCsv(state.range(0), state.range(1) != 0);
  WriteFile(folder, "battle.csv", bytes);
  const double fileMB = static_cast<double>(bytes.size()) / (1 << 20);
  for (auto _ : state)
    Report(state, InChild([&] {
             auto form = bench::NewWindow(folder.path());
             form->show();
             form->Button27Click(form.get());
             if (form->BBook->Items()->Count() == 0) throw std::runtime_error("nothing imported");
             return form;
           }),
           fileMB);
}
BENCHMARK(BM_BattleCsvImportWindow)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The first start with a large "chara.csv" and no database: the load falls
// back to importing every name, with the progress box and the log.
void BM_CharaCsvFirstStart(benchmark::State& state) {
  QTemporaryDir folder;
  const QByteArray bytes = CharaCsv(state.range(0));
  WriteFile(folder, "chara.csv", bytes);
  const double fileMB = static_cast<double>(bytes.size()) / (1 << 20);
  for (auto _ : state)
    Report(state, InChild([&] {
             auto form = bench::NewWindow(folder.path());
             form->show();
             if (form->DBook->Items()->Count() == 0) throw std::runtime_error("nothing imported");
             return form;
           }),
           fileMB);
}
BENCHMARK(BM_CharaCsvFirstStart)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The character build without the window, from a file of n lines.
void BM_CharaCsvBuild(benchmark::State& state) {
  QTemporaryDir folder;
  const QByteArray bytes = CharaCsv(state.range(0));
  const QString path = WriteFile(folder, "chara.csv", bytes);
  const double fileMB = static_cast<double>(bytes.size()) / (1 << 20);
  for (auto _ : state)
    Report(state, InChild([&] {
             rtl::TCsvLines lines(rtl::ReadTextFile(path));
             records::TRefItem* found = nullptr;
             return tools::BuildCharaDatabase(lines, nullptr, found);
           }),
           fileMB);
}
BENCHMARK(BM_CharaCsvBuild)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
