// Feeds arbitrary text to the parameter text parsing and the matching: the first
// line is parsed on its own and must come back unchanged through its format; every
// line is then a character's parameter text, matched with the first line's values.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "analysis/GazouPara.h"
#include "rtl/errors.h"

namespace {

bool SameMatch(const analysis::TParaMatch& a, const analysis::TParaMatch& b) {
  auto same = [](double x, double y) { return x == y || (x != x && y != y); };
  return same(a.BestCorrel, b.BestCorrel) && a.BestName == b.BestName &&
         same(a.SecondCorrel, b.SecondCorrel) && a.SecondName == b.SecondName &&
         a.Rejected == b.Rejected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QStringList lines = text.split(u'\n');
  std::vector<qint32> probe;
  if (analysis::ParseGazouPara(lines.first(), probe)) {
    std::vector<qint32> again;
    if (!analysis::ParseGazouPara(analysis::FormatGazouPara(probe), again) || again != probe)
      std::abort();
  }
  std::vector<analysis::TParaCandidate> candidates;
  for (qsizetype i = 0; i < lines.size(); ++i) candidates.push_back({QString::number(i), lines[i]});
  try {
    const analysis::TParaMatch once = analysis::MatchGazouPara(probe, candidates);
    const analysis::TParaMatch booked = analysis::TParaBook(candidates).Match(probe);
    if (!SameMatch(once, booked)) std::abort();
  } catch (const rtl::Exception&) {
    // Values whose sum leaves 32 bits raise the overflow error.
  }
  return 0;
}
