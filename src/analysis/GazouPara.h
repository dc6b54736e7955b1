#pragma once
// The icon parameter text "GazouPara" and the matching of a feature list against
// the parameter texts of the characters.
#include <QString>
#include <span>
#include <vector>

#include "util/PelkStatistics.h"

namespace analysis {

// The values as decimal integers joined by single commas, no spaces.
QString FormatGazouPara(const std::vector<qint32>& values);

// Splits the text with the strict comma split and converts every field with the
// integer conversion (rtl::StrToInt rules). An empty text gives no value. When a field
// is not an integer, returns false, leaves RValues untouched and, if asked, hands
// back the field in RBadField (for the caller's conversion error).
bool ParseGazouPara(const QString& text, std::vector<qint32>& RValues,
                    QString* RBadField = nullptr);

// One character's name and parameter text as stored in its record.
struct TParaCandidate {
  QString CharaName;
  QString GazouPara;
};

struct TParaMatch {
  // Coefficient 0 and an empty name until a candidate correlates positively.
  double BestCorrel = 0.0;
  QString BestName;
  double SecondCorrel = 0.0;
  QString SecondName;
  // Indexes of candidates whose text is not a list of integers; they were skipped.
  std::vector<int> Rejected;
};

// Correlates probe with every candidate whose text holds as many values as probe,
// in order; empty texts and other counts take no part. A coefficient counts only
// when strictly greater, so of equal ones the earlier candidate ranks higher, and
// not-a-number never ranks.
TParaMatch MatchGazouPara(const std::vector<qint32>& probe,
                          std::span<const TParaCandidate> candidates);

// One candidate's parameter text, converted once for any number of matches.
struct TParaEntry {
  enum class TKind { NoText, NotIntegers, Values };
  QString CharaName;
  TKind Kind = TKind::NoText;
  std::vector<qint32> Values;
  util::TSoukanTerms Terms;  // of Values, unless their sum overflows
  bool Overflows = false;    // matching raises the overflow error, as GetSoukanR does
};
TParaEntry ConvertPara(const TParaCandidate& candidate);

// The candidates' texts converted once, for matching several probes against the
// same characters; Match ranks and reports exactly as MatchGazouPara.
class TParaBook {
 public:
  TParaBook() = default;
  explicit TParaBook(std::span<const TParaCandidate> candidates);
  // Entries in candidate order.
  explicit TParaBook(std::vector<TParaEntry> entries);
  TParaMatch Match(const std::vector<qint32>& probe) const;
  // Indexes of the candidates whose text is not a list of integers.
  const std::vector<int>& Rejected() const { return FRejected; }
  const std::vector<TParaEntry>& Entries() const { return FEntries; }
  // Hands the entries over, leaving the book empty.
  std::vector<TParaEntry> TakeEntries();

 private:
  std::vector<TParaEntry> FEntries;
  std::vector<int> FRejected;
};

}  // namespace analysis
