// The database files of a long-time user (bench/LargeDatabases.h): the load,
// the window's close and a whole process, each with its ratio to the plain file
// work it cannot beat.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <memory>

#include "BenchApplication.h"
#include "LargeDatabases.h"
#include "app/window/VeldaUnit1.h"
#include "persistence/resfile.h"
#include "rtl/datamodule.h"

namespace {

using bench::TLargeDatabases;

double Seconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

void BM_LargeLoad(benchmark::State& state) {
  const TLargeDatabases& databases = TLargeDatabases::Get();
  const double plain = databases.PlainLoadSeconds();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto chara = std::make_unique<rtl::TDataModule>(nullptr);
    auto party = std::make_unique<rtl::TDataModule>(nullptr);
    persistence::ReadComponentResFile(databases.File(QStringLiteral("Chara.dfm")), chara.get());
    persistence::ReadComponentResFile(databases.File(QStringLiteral("Party.dfm")), party.get());
    const double seconds = Seconds(timer);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.SetBytesProcessed(state.iterations() * databases.DatabaseBytes());
  state.counters["plain_s"] = plain;
  state.counters["x_plain"] = total / static_cast<double>(state.iterations()) / plain;
}
BENCHMARK(BM_LargeLoad)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The window's close: both databases written with their backups rotated.
void BM_LargeWindowClose(benchmark::State& state) {
  bench::EnsureApplication();
  const TLargeDatabases& databases = TLargeDatabases::Get();
  const double plain = databases.PlainCloseSeconds(false);
  const double durable = databases.PlainCloseSeconds(true);
  double total = 0;
  for (auto _ : state) {
    auto dialogs = std::make_shared<bench::TSilentDialogs>();
    auto form = bench::NewWindow(databases.AppFolder(), dialogs);
    form->show();  // loads both databases
    QElapsedTimer timer;
    timer.start();
    form->close();
    const double seconds = Seconds(timer);
    if (form->isVisible() || form->CharaContainer || !dialogs->Errors.isEmpty()) {
      state.SkipWithError("the close did not write both databases");
      break;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.SetBytesProcessed(state.iterations() * databases.DatabaseBytes());
  state.counters["plain_s"] = plain;
  state.counters["durable_s"] = durable;
  const double mean = total / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["x_plain"] = mean / plain;
  state.counters["x_durable"] = mean / durable;
}
BENCHMARK(BM_LargeWindowClose)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------- the whole program

// The field of a /proc file of the process, or an empty text.
QByteArray ProcField(pid_t pid, const char* file, const QByteArray& key) {
  QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QString::fromLatin1(file)));
  if (!proc.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = proc.readAll();
  if (key.isEmpty()) return text.split(' ').value(0).trimmed();
  for (const QByteArray& line : text.split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed();
  return {};
}

// The program has shown its window once its main thread waits in the event
// loop's poll after the close-on-SIGTERM handler is in place: the handler is
// installed right before the window is shown, and the first show loads both
// databases and fills the tree and the battle list before the event loop runs.
enum class TShown { No, Yes, Unknown };
TShown WindowShown(pid_t pid) {
  const qulonglong caught = ProcField(pid, "status", "SigCgt:").toULongLong(nullptr, 16);
  if (!(caught & (1ull << (SIGTERM - 1)))) return TShown::No;
  // "running", or the number of the system call the thread waits in; nothing
  // when the system does not let a parent see it.
  const QByteArray syscall = ProcField(pid, "syscall", {});
  if (syscall.isEmpty()) return TShown::Unknown;
  return syscall == "7" || syscall == "271" ? TShown::Yes : TShown::No;  // poll, ppoll (x86-64)
}

struct TProcessRun {
  double shownSeconds = 0;
  double closeSeconds = 0;
  rusage usage{};
  bool ok = false;
};

TProcessRun RunProgram(const QString& program) {
  TProcessRun run;
  const QByteArray path = QFile::encodeName(program);
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(path.constData(), path.constData(), "-platform", "offscreen",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  for (TShown shown = TShown::No; shown != TShown::Yes; shown = WindowShown(pid)) {
    if (shown == TShown::Unknown || waitpid(pid, &status, WNOHANG) == pid ||
        timer.elapsed() > 300000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return run;
    }
    QThread::usleep(1000);
  }
  run.shownSeconds = Seconds(timer);
  timer.restart();
  kill(pid, SIGTERM);
  if (wait4(pid, &status, 0, &run.usage) != pid) return run;
  run.closeSeconds = Seconds(timer);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

double CpuSeconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// Start to a shown window and close to exit of the real program, offscreen, in
// the application folder; the peak memory and the CPU time of the process.
void BM_LargeProgram(benchmark::State& state) {
  const TLargeDatabases& databases = TLargeDatabases::Get();
  const QString program = databases.File(QStringLiteral("VeldaProject1"));
  if (!QFile::exists(program) &&
      (!QFile::copy(QStringLiteral(VELDA_PROGRAM), program) ||
       !QFile::setPermissions(program, QFile::permissions(QStringLiteral(VELDA_PROGRAM))))) {
    state.SkipWithError("cannot place the program");
    return;
  }
  const double plainLoad = databases.PlainLoadSeconds();
  const double plainClose = databases.PlainCloseSeconds(false);
  TProcessRun sum;
  double peakKiB = 0;
  for (auto _ : state) {
    const TProcessRun run = RunProgram(program);
    if (!run.ok) {
      state.SkipWithError("the program did not show its window and end cleanly");
      break;
    }
    state.SetIterationTime(run.shownSeconds + run.closeSeconds);
    sum.shownSeconds += run.shownSeconds;
    sum.closeSeconds += run.closeSeconds;
    sum.usage.ru_utime.tv_sec += run.usage.ru_utime.tv_sec;
    sum.usage.ru_utime.tv_usec += run.usage.ru_utime.tv_usec;
    sum.usage.ru_stime.tv_sec += run.usage.ru_stime.tv_sec;
    sum.usage.ru_stime.tv_usec += run.usage.ru_stime.tv_usec;
    peakKiB = std::max(peakKiB, static_cast<double>(run.usage.ru_maxrss));
  }
  const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["shown_s"] = sum.shownSeconds / n;
  state.counters["close_s"] = sum.closeSeconds / n;
  state.counters["shown_x_plain"] = sum.shownSeconds / n / plainLoad;
  state.counters["close_x_plain"] = sum.closeSeconds / n / plainClose;
  state.counters["user_s"] = CpuSeconds(sum.usage.ru_utime) / n;
  state.counters["sys_s"] = CpuSeconds(sum.usage.ru_stime) / n;
  state.counters["peak_MB"] = peakKiB / 1024;
  state.counters["peak_x_files"] = peakKiB * 1024 / static_cast<double>(databases.DatabaseBytes());
}
BENCHMARK(BM_LargeProgram)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
