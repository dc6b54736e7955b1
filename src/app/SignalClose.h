#pragma once
// SIGTERM, SIGINT and SIGHUP close the window through its normal close steps.
// The signal handler only writes a byte into a pipe; the window's thread reads
// it and closes the window, so that no real work runs inside the handler.
#include <QPointer>
#include <QWidget>
#include <csignal>
#include <memory>

class QSocketNotifier;

namespace app {

class TSignalCloser {
 public:
  // Watches for the signals until destroyed; then the previous handlers return.
  explicit TSignalCloser(QWidget* window);
  ~TSignalCloser();
  TSignalCloser(const TSignalCloser&) = delete;
  TSignalCloser& operator=(const TSignalCloser&) = delete;

 private:
  void OnSignal();

  QPointer<QWidget> FWindow;
  int FPipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> FNotifier;
  struct sigaction FPrevious[3];
};

}  // namespace app
