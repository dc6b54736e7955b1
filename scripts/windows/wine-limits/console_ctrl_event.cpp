// Under Wine a program can make itself a console, but cannot send that console a control
// event: GenerateConsoleCtrlEvent fails and the handler never runs. On Windows the handler
// runs on a thread of its own. This is why the close on console events is tested by calling
// the handler, not by sending the event.
#include <windows.h>

#include <cstdio>

static HANDLE gHandled;

static BOOL WINAPI OnConsoleEvent(DWORD) {
  SetEvent(gHandled);
  return TRUE;
}

int main() {
  gHandled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  FreeConsole();
  const BOOL console = AllocConsole();
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  const BOOL sent = GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);
  const DWORD error = sent ? 0 : GetLastError();
  const bool handled = WaitForSingleObject(gHandled, 3000) == WAIT_OBJECT_0;
  std::printf("AllocConsole %d, GenerateConsoleCtrlEvent %d (error %lu), handler ran: %s\n", console,
              sent, error, handled ? "yes" : "no");
  return handled ? 0 : 1;
}
