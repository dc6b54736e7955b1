// Under Wine a rename that changes only the letter case of a name reports success and keeps
// the old spelling; on Windows the file takes the new one. Tests that need a file spelt in
// other letters rename it through a third name.
#include <windows.h>

#include <cstdio>

int main() {
  DeleteFileW(L"Case.txt");
  DeleteFileW(L"case.TXT");
  CloseHandle(CreateFileW(L"Case.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  const BOOL moved = MoveFileExW(L"Case.txt", L"case.TXT", 0);
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(L"case.txt", &found);
  const bool respelt = search != INVALID_HANDLE_VALUE && lstrcmpW(found.cFileName, L"case.TXT") == 0;
  FindClose(search);
  std::printf("MoveFileExW %d, listed as %ls: %s\n", moved, found.cFileName,
              respelt ? "respelt" : "old spelling kept");
  DeleteFileW(L"case.TXT");
  return respelt ? 0 : 1;
}
