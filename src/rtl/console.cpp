#include "console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace rtl {

#ifdef _WIN32
TUtf8Console::TUtf8Console() : FPrevious(GetConsoleOutputCP()) {
  if (FPrevious) SetConsoleOutputCP(CP_UTF8);
}
TUtf8Console::~TUtf8Console() {
  if (FPrevious) SetConsoleOutputCP(FPrevious);
}
#else
TUtf8Console::TUtf8Console() = default;
TUtf8Console::~TUtf8Console() = default;
#endif

}  // namespace rtl
