#pragma once
// Long work on the window's thread (a load, a merge, a build, the close) and
// the close that must never run in its middle. A close asked for meanwhile
// waits until the work has ended; work that can be undone gives way instead:
// it stops at its next progress step and rolls back.
#include <functional>

namespace app {

// Thrown through work that gives way to a waiting close. Not an error: the
// window's error report stays silent, and no handler may take it for a
// damaged file. Deliberately not a std::exception, so that no catch of errors
// swallows it.
struct EAbandoned {};

class TWork {
 public:
  enum class TOnClose {
    Finish,   // the work has effects half done until its end (writes)
    Abandon,  // the work changes nothing until its end, or rolls back
  };

  explicit TWork(TOnClose onClose);
  ~TWork();
  TWork(const TWork&) = delete;
  TWork& operator=(const TWork&) = delete;

  // From here on the work has effects half done: it no longer gives way.
  void MustFinish() { FOnClose = TOnClose::Finish; }

  static bool Busy();
  // A close is waiting for the work: the innermost work, if it may give
  // way, throws EAbandoned at its next CheckAbandon.
  static void CloseIsWaiting();
  static void CheckAbandon();
  // The system asks the program to end (a signal): from now on work that may
  // give way does so at its next CheckAbandon, before the event loop has even
  // seen the request. Safe in a signal handler.
  static void EndRequested() noexcept;
  static bool EndIsRequested() noexcept;
  // The request was answered (the close ran), or nobody watches for it any more.
  static void EndRequestHandled() noexcept;
  // Runs then, once no work is under way any more (queued on the event loop),
  // or at once when none is.
  static void AfterWork(std::function<void()> step);

 private:
  TOnClose FOnClose;
  TWork* FOuter;
};

}  // namespace app
