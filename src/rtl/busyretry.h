#pragma once
// A step that fails while another program holds the file open for a moment (a
// virus scanner, a sync client) is tried again for about a second.
#include <functional>

namespace rtl {

// Tries and pause between them: 20 x 50 ms.
inline constexpr int kBusyAttempts = 20;
inline constexpr int kBusyPauseMs = 50;

// Runs attempt until it returns 0, returns an error that busy() does not accept,
// or has failed `attempts` times; pause() runs between two tries. Returns the
// last result.
int RetryWhileBusy(const std::function<int()>& attempt, const std::function<bool(int)>& busy,
                   const std::function<void()>& pause, int attempts = kBusyAttempts);

}  // namespace rtl
