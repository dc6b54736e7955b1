/*
 * On Windows, keeps standard output and error in binary mode and a console in UTF-8 for the
 * object's lifetime; elsewhere it does nothing.
 */
#include "console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace rtl {

#ifdef _WIN32
TUtf8Console::TUtf8Console() : FPrevious(GetConsoleOutputCP()) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (FPrevious) SetConsoleOutputCP(CP_UTF8);
}
TUtf8Console::~TUtf8Console() {
  // Buffered text goes out before the old code page returns.
  std::fflush(nullptr);
  if (FPrevious) SetConsoleOutputCP(FPrevious);
}
#else
TUtf8Console::TUtf8Console() = default;
TUtf8Console::~TUtf8Console() = default;
#endif

}  // namespace rtl
