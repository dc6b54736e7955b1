#pragma once
// Lines for the log memo gathered during long work and shown at once.
#include <QString>

namespace app {

// A memo costs about 500 bytes and a few microseconds a line, so a log of the
// millions of lines an import can hold would cost more than the import. The
// log keeps its first kMaxLines lines and then says how many it leaves out.
class TLogLines {
 public:
  static constexpr qsizetype kMaxLines = 100000;

  void Add(const QString& line);
  bool IsEmpty() const { return FCount == 0; }
  // The lines joined by line breaks, the note of the left-out lines last.
  QString Text() const;

 private:
  QString FText;
  qsizetype FCount = 0;
};

}  // namespace app
