#pragma once
// The system's requests to end the program run the window's close steps and then end the
// process, whatever is open at that moment (a message box, a dialog). On Linux these are
// SIGTERM, SIGINT and SIGHUP (SignalClose_posix.cpp); on Windows the session's end and the
// console's control events (SignalClose_windows.cpp). The request only notes itself; the
// window's thread runs the close.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class TSignalCloser {
 public:
  // Runs the close steps; the exit status, or nothing when the close must wait.
  using CloseSteps = std::function<std::optional<int>()>;
  using Exit = std::function<void(int status)>;

  // Watches for the requests until destroyed; then the previous handlers return.
  explicit TSignalCloser(CloseSteps close, Exit exit = EndProcess);
  ~TSignalCloser();
  TSignalCloser(const TSignalCloser&) = delete;
  TSignalCloser& operator=(const TSignalCloser&) = delete;

  // Ends the process at once: nested event loops (an open box) would otherwise
  // go on running code whose data the close has released.
  [[noreturn]] static void EndProcess(int status);

#ifdef _WIN32
  // The console control handler, as Windows calls it on a thread of its own: nonzero when
  // the event was taken. Public for the tests, since Wine cannot send console events.
  static int __stdcall HandleConsoleEvent(unsigned long event);
#endif

 private:
  struct TWatch;  // the system's own part

  void OnSignal();
  void TryClose();

  CloseSteps FClose;
  Exit FExit;
  std::atomic<bool> FDone = false;
  bool FWaiting = false;
  std::unique_ptr<QObject> FContext = std::make_unique<QObject>();  // runs the retries
  std::unique_ptr<TWatch> FWatch;
};

}  // namespace app
