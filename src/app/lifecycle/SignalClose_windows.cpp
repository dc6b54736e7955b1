#include <windows.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <atomic>

#include "SignalClose.h"
#include "Work.h"

namespace app {

namespace {

// Windows ends the process when the handler returns from the close, log-off and shut-down
// events, so the handler waits for the close steps, at most as long as Windows grants.
constexpr DWORD kCloseWaitMs = 20000;
constexpr DWORD kPollMs = 20;

std::atomic<TSignalCloser*> gCloser{nullptr};

}  // namespace

// The console's control events reach the close on the window's thread; the session's end
// (log off, shut down) asks the application to save its data, which is that same close.
struct TSignalCloser::TWatch {
  explicit TWatch(TSignalCloser& closer) {
    gCloser = &closer;
    SetConsoleCtrlHandler(&TSignalCloser::HandleConsoleEvent, TRUE);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      SessionEnd =
          QObject::connect(application, &QGuiApplication::commitDataRequest, closer.FContext.get(),
                           [&closer](QSessionManager&) { closer.OnSignal(); });
  }
  ~TWatch() {
    SetConsoleCtrlHandler(&TSignalCloser::HandleConsoleEvent, FALSE);
    QObject::disconnect(SessionEnd);
    gCloser = nullptr;
    TWork::EndRequestHandled();
  }
  TWatch(const TWatch&) = delete;
  TWatch& operator=(const TWatch&) = delete;

  QMetaObject::Connection SessionEnd;
};

int __stdcall TSignalCloser::HandleConsoleEvent(unsigned long event) {
  TSignalCloser* closer = gCloser;
  if (!closer) return FALSE;
  TWork::EndRequested();
  QMetaObject::invokeMethod(
      closer->FContext.get(), [closer] { closer->OnSignal(); }, Qt::QueuedConnection);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    for (DWORD waited = 0; !closer->FDone && waited < kCloseWaitMs; waited += kPollMs)
      Sleep(kPollMs);
  return TRUE;
}

TSignalCloser::TSignalCloser(CloseSteps close, Exit exit)
    : FClose(std::move(close)), FExit(std::move(exit)), FWatch(std::make_unique<TWatch>(*this)) {}

TSignalCloser::~TSignalCloser() = default;

}  // namespace app
