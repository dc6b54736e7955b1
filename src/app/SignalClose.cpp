#include "SignalClose.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace app {

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
// While a close waits for a load to end, it looks again this often.
constexpr int kRetryMs = 100;
volatile sig_atomic_t gWriteEnd = -1;

extern "C" void NotifyPipe(int signal) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  if (gWriteEnd >= 0 && write(gWriteEnd, &byte, 1) < 0) {
    // A full pipe already holds a pending close.
  }
  errno = savedErrno;
}

}  // namespace

TSignalCloser::TSignalCloser(CloseSteps close, Exit exit)
    : FClose(std::move(close)), FExit(std::move(exit)) {
  if (pipe2(FPipe, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  gWriteEnd = FPipe[1];
  FNotifier = std::make_unique<QSocketNotifier>(FPipe[0], QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                   [this] { OnSignal(); });
  struct sigaction action = {};
  action.sa_handler = NotifyPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &FPrevious[i]);
}

TSignalCloser::~TSignalCloser() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &FPrevious[i], nullptr);
  gWriteEnd = -1;
  FNotifier.reset();
  close(FPipe[0]);
  close(FPipe[1]);
}

void TSignalCloser::EndProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

void TSignalCloser::OnSignal() {
  char buffer[64];
  while (read(FPipe[0], buffer, sizeof buffer) > 0) {
  }
  // A further signal while a close waits changes nothing: that close ends the process.
  if (!FWaiting) TryClose();
}

void TSignalCloser::TryClose() {
  if (FDone) return;
  const std::optional<int> status = FClose();
  FWaiting = !status;
  if (FWaiting) {
    QTimer::singleShot(kRetryMs, FNotifier.get(), [this] { TryClose(); });
    return;
  }
  FDone = true;
  FExit(*status);
}

}  // namespace app
