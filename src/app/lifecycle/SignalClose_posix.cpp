#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "SignalClose.h"
#include "Work.h"

namespace app {

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kWriteSignals[2] = {SIGXFSZ, SIGPIPE};
volatile sig_atomic_t gWriteEnd = -1;

extern "C" void NotifyPipe(int signal) {
  const int savedErrno = errno;
  // Work under way hears of it at its next progress step, before the pipe is read.
  TWork::EndRequested();
  const char byte = static_cast<char>(signal);
  if (gWriteEnd >= 0 && write(gWriteEnd, &byte, 1) < 0) {
    // A full pipe already holds a pending close.
  }
  errno = savedErrno;
}

}  // namespace

// The signal handler only writes a byte into a pipe; the window's thread reads it.
struct TSignalCloser::TWatch {
  explicit TWatch(TSignalCloser& closer) {
    if (pipe2(Pipe, O_NONBLOCK | O_CLOEXEC) != 0)
      throw std::system_error(errno, std::generic_category(), "pipe2");
    gWriteEnd = Pipe[1];
    Notifier = std::make_unique<QSocketNotifier>(Pipe[0], QSocketNotifier::Read);
    QObject::connect(Notifier.get(), &QSocketNotifier::activated, Notifier.get(), [this, &closer] {
      char buffer[64];
      while (read(Pipe[0], buffer, sizeof buffer) > 0) {
      }
      closer.OnSignal();
    });
    struct sigaction action = {};
    action.sa_handler = NotifyPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &Previous[i]);
    // A file size limit or a closed pipe must fail the write, not kill the
    // process in the middle of a close: the error reaches the close's choices
    // and the rescue like any other.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(kWriteSignals[i], &ignore, &PreviousWrite[i]);
  }
  ~TWatch() {
    for (int i = 0; i < 2; ++i) sigaction(kWriteSignals[i], &PreviousWrite[i], nullptr);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &Previous[i], nullptr);
    gWriteEnd = -1;
    TWork::EndRequestHandled();
    Notifier.reset();
    close(Pipe[0]);
    close(Pipe[1]);
  }
  TWatch(const TWatch&) = delete;
  TWatch& operator=(const TWatch&) = delete;

  int Pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> Notifier;
  struct sigaction Previous[3];
  struct sigaction PreviousWrite[2];
};

TSignalCloser::TSignalCloser(CloseSteps close, Exit exit)
    : FClose(std::move(close)), FExit(std::move(exit)), FWatch(std::make_unique<TWatch>(*this)) {}

TSignalCloser::~TSignalCloser() = default;

}  // namespace app
