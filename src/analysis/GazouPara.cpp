#include "GazouPara.h"

#include <limits>

#include "rtl/commasplit.h"
#include "rtl/errors.h"
#include "rtl/intconv.h"
#include "util/PelkStatistics.h"

namespace analysis {

namespace {

// An optional sign followed by decimal digits, within 32 bits.
bool ToInt32(QStringView field, qint32& value) {
  qsizetype i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == u'+' || field[i] == u'-')) {
    negative = field[i] == u'-';
    ++i;
  }
  if (i == field.size()) return false;
  const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                : qint64(std::numeric_limits<qint32>::max());
  qint64 magnitude = 0;
  for (; i < field.size(); ++i) {
    const char16_t c = field[i].unicode();
    if (c < u'0' || c > u'9') return false;
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > limit) return false;
  }
  value = static_cast<qint32>(negative ? -magnitude : magnitude);
  return true;
}

bool AddField(QStringView field, std::vector<qint32>& out, QString* RBadField) {
  qint32 value = 0;
  // Plain decimal fields, the stored form, skip the general conversion's text copy.
  if (ToInt32(field, value) || rtl::TryStrToInt(field.toString(), value)) {
    out.push_back(value);
    return true;
  }
  if (RBadField != nullptr) *RBadField = field.toString();
  return false;
}

// Fills out (cleared first); false at the first field that is not an integer.
bool ParseInto(const QString& text, std::vector<qint32>& out, QString* RBadField) {
  out.clear();
  if (text.isEmpty()) return true;
  if (text.contains(u'"')) {
    // Quoted fields need the full split.
    for (const QString& field : rtl::SplitCommaStrict(text))
      if (!AddField(field, out, RBadField)) return false;
    return true;
  }
  // Without quotes the strict split cuts at every comma, a final one included.
  const QStringView view(text);
  qsizetype start = 0;
  while (true) {
    const qsizetype comma = view.indexOf(u',', start);
    const qsizetype end = comma < 0 ? view.size() : comma;
    if (!AddField(view.sliced(start, end - start), out, RBadField)) return false;
    if (comma < 0) return true;
    start = comma + 1;
  }
}

// Strictly greater only: of equal coefficients the earlier candidate keeps its
// place, and not-a-number never ranks.
void Rank(TParaMatch& match, double r, const QString& name) {
  if (r > match.SecondCorrel) {
    match.SecondCorrel = r;
    match.SecondName = name;
  }
  if (r > match.BestCorrel) {
    match.SecondCorrel = match.BestCorrel;
    match.SecondName = match.BestName;
    match.BestCorrel = r;
    match.BestName = name;
  }
}

std::vector<TParaEntry> ConvertAll(std::span<const TParaCandidate> candidates) {
  std::vector<TParaEntry> entries;
  entries.reserve(candidates.size());
  for (const TParaCandidate& candidate : candidates) entries.push_back(ConvertPara(candidate));
  return entries;
}

}  // namespace

QString FormatGazouPara(const std::vector<qint32>& values) {
  QString text;
  text.reserve(static_cast<qsizetype>(values.size()) * 6);
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += u',';
    text += QString::number(values[i]);
  }
  return text;
}

bool ParseGazouPara(const QString& text, std::vector<qint32>& RValues, QString* RBadField) {
  std::vector<qint32> values;
  if (!ParseInto(text, values, RBadField)) return false;
  RValues = std::move(values);
  return true;
}

TParaMatch MatchGazouPara(const std::vector<qint32>& probe,
                          std::span<const TParaCandidate> candidates) {
  return TParaBook(candidates).Match(probe);
}

TParaEntry ConvertPara(const TParaCandidate& candidate) {
  TParaEntry entry;
  entry.CharaName = candidate.CharaName;
  if (candidate.GazouPara.isEmpty()) return entry;
  if (!ParseInto(candidate.GazouPara, entry.Values, nullptr)) {
    entry.Kind = TParaEntry::TKind::NotIntegers;
    entry.Values.clear();
    return entry;
  }
  entry.Kind = TParaEntry::TKind::Values;
  try {
    util::GetSoukanTerms(entry.Values, entry.Terms);
  } catch (const rtl::EIntOverflow&) {
    entry.Overflows = true;
  }
  return entry;
}

TParaBook::TParaBook(std::span<const TParaCandidate> candidates)
    : TParaBook(ConvertAll(candidates)) {}

TParaBook::TParaBook(std::vector<TParaEntry> entries) : FEntries(std::move(entries)) {
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].Kind == TParaEntry::TKind::NotIntegers)
      FRejected.push_back(static_cast<int>(i));
}

std::vector<TParaEntry> TParaBook::TakeEntries() {
  FRejected.clear();
  return std::move(FEntries);
}

TParaMatch TParaBook::Match(const std::vector<qint32>& probe) const {
  TParaMatch match;
  match.Rejected = FRejected;
  util::TSoukanTerms probeTerms;
  bool prepared = false;
  for (const TParaEntry& entry : FEntries) {
    if (entry.Kind != TParaEntry::TKind::Values || entry.Values.size() != probe.size() ||
        probe.empty())
      continue;
    // The overflow errors come in GetSoukanR's order: the probe's first.
    if (!prepared) prepared = util::GetSoukanTerms(probe, probeTerms);
    if (entry.Overflows) rtl::RaiseIntOverflow();
    // Only a coefficient above the second best can change the ranking; most
    // candidates fall short by far more than the estimate can be off.
    if (util::SoukanEstimate(probeTerms, entry.Terms) + util::kSoukanSlack <= match.SecondCorrel)
      continue;
    Rank(match, util::SoukanR(probeTerms, entry.Terms), entry.CharaName);
  }
  return match;
}

}  // namespace analysis
