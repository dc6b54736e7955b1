#pragma once
// How long work reports its progress: done so far out of total (0: not known),
// in the unit of the work (bytes, lines, records). An empty report is allowed.
#include <QtGlobal>
#include <functional>

namespace rtl {

using TProgressReport = std::function<void(qint64 done, qint64 total)>;

inline void Report(const TProgressReport& report, qint64 done, qint64 total) {
  if (report) report(done, total);
}

}  // namespace rtl
