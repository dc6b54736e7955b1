/*
 * Calls attempt and, while it fails with an error busy() accepts, pauses and retries, making at
 * most attempts calls.
 */
#include "busyretry.h"

namespace rtl {

int RetryWhileBusy(const std::function<int()>& attempt, const std::function<bool(int)>& busy,
                   const std::function<void()>& pause, int attempts) {
  int error = attempt();
  for (int tried = 1; error != 0 && tried < attempts && busy(error); ++tried) {
    pause();
    error = attempt();
  }
  return error;
}

}  // namespace rtl
