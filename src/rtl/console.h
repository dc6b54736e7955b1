#pragma once
// The command-line programs write UTF-8 with bare line feeds, the same bytes on every system.
// On Windows this switches standard output and error to binary mode (no CR LF), and a console
// to the UTF-8 code page for the program's run; elsewhere it does nothing.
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
