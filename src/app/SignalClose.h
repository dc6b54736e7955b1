#pragma once
// SIGTERM, SIGINT and SIGHUP end the program after the window's close steps,
// whatever is open at that moment (a message box, a dialog). The signal
// handler only writes a byte into a pipe; the window's thread reads it, runs
// the close and ends the process.
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace app {

class TSignalCloser {
 public:
  // Runs the close steps; the exit status, or nothing when the close must wait.
  using CloseSteps = std::function<std::optional<int>()>;
  using Exit = std::function<void(int status)>;

  // Watches for the signals until destroyed; then the previous handlers return.
  explicit TSignalCloser(CloseSteps close, Exit exit = EndProcess);
  ~TSignalCloser();
  TSignalCloser(const TSignalCloser&) = delete;
  TSignalCloser& operator=(const TSignalCloser&) = delete;

  // Ends the process at once: nested event loops (an open box) would otherwise
  // go on running code whose data the close has released.
  [[noreturn]] static void EndProcess(int status);

 private:
  void OnSignal();
  void TryClose();

  CloseSteps FClose;
  Exit FExit;
  bool FDone = false;
  bool FWaiting = false;
  int FPipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> FNotifier;
  struct sigaction FPrevious[3];
};

}  // namespace app
