#pragma once
// The command-line programs write UTF-8. A Windows console shows it as such only while its
// output code page is UTF-8: this sets it for the program's run and restores it at the end.
// Elsewhere, and when the output goes to a file or pipe, it does nothing.
namespace rtl {

class TUtf8Console {
 public:
  TUtf8Console();
  ~TUtf8Console();
  TUtf8Console(const TUtf8Console&) = delete;
  TUtf8Console& operator=(const TUtf8Console&) = delete;

 private:
  unsigned FPrevious = 0;  // the console's code page, 0 without a console
};

}  // namespace rtl
