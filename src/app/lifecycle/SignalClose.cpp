#include "SignalClose.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "Work.h"

namespace app {

namespace {
// While a close waits for a load to end, it looks again this often.
constexpr int kRetryMs = 100;
}  // namespace

void TSignalCloser::EndProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

void TSignalCloser::OnSignal() {
  // A further request while a close waits changes nothing: that close ends the process.
  if (!FWaiting) TryClose();
}

void TSignalCloser::TryClose() {
  if (FDone) return;
  const std::optional<int> status = FClose();
  FWaiting = !status;
  if (FWaiting) {
    QTimer::singleShot(kRetryMs, FContext.get(), [this] { TryClose(); });
    return;
  }
  FDone = true;
  TWork::EndRequestHandled();
  FExit(*status);
}

}  // namespace app
