/*
 * Keeps a chain of nested TWork objects on the window's thread: each constructor makes itself the
 * innermost and each destructor restores the outer one. CheckAbandon turns a waiting close or a
 * signal's request into EAbandoned for innermost work that may give way, and AfterWork holds steps
 * until the outermost work ends.
 */
#include "Work.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <vector>

namespace app {

namespace {

// Everything runs on the window's thread: no locking.
TWork* gInnermost = nullptr;
bool gCloseWaiting = false;
// Set by a signal handler: lock-free, so safe there.
std::atomic<bool> gEndRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);
std::vector<std::function<void()>> gAfterWork;

void RunQueued(std::function<void()> step) {
  QTimer::singleShot(0, QCoreApplication::instance(), std::move(step));
}

}  // namespace

TWork::TWork(TOnClose onClose) : FOnClose(onClose), FOuter(gInnermost) { gInnermost = this; }

TWork::~TWork() {
  gInnermost = FOuter;
  // Only the end of the outermost work clears the waiting close and releases the held steps; an
  // inner work's end leaves them to its outer work.
  if (gInnermost) return;
  gCloseWaiting = false;
  for (std::function<void()>& step : std::exchange(gAfterWork, {})) RunQueued(std::move(step));
}

bool TWork::Busy() { return gInnermost != nullptr; }

void TWork::CloseIsWaiting() {
  if (Busy()) gCloseWaiting = true;
}

void TWork::EndRequested() noexcept { gEndRequested.store(true, std::memory_order_relaxed); }

bool TWork::EndIsRequested() noexcept { return gEndRequested.load(std::memory_order_relaxed); }

void TWork::EndRequestHandled() noexcept { gEndRequested.store(false, std::memory_order_relaxed); }

void TWork::CheckAbandon() {
  const bool waiting = gCloseWaiting || gEndRequested.load(std::memory_order_relaxed);
  // Only the innermost work is asked: an Abandon work that has a Finish work nested inside it goes
  // on until that inner work ends.
  if (waiting && gInnermost && gInnermost->FOnClose == TOnClose::Abandon) throw EAbandoned{};
}

void TWork::AfterWork(std::function<void()> step) {
  if (Busy())
    gAfterWork.push_back(std::move(step));
  else
    RunQueued(std::move(step));
}

}  // namespace app
