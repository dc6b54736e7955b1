/*
 * Finds recorded formations that share at least three of the five searched names and formats them
 * as grouped lines. SharedNames counts each searched name at most once against the fields of a
 * stored text. FindNearMatches keeps the entries sharing five and four names, and falls back to
 * those sharing three only when there are none. NearMatchLines puts a heading before each run of
 * equal counts.
 */
#include "NearMatches.h"

#include <array>

#include "Formation.h"
#include "rtl/commasplit.h"

namespace battles {

namespace {

constexpr int kSlots = 5;

// Calls take(field) for every field of the strict split of text.
template <class Take>
void ForEachField(const QString& text, Take take) {
  // Without quotes, fields are views into text cut at each comma; "A,,B" gives A, an empty field
  // and B, and a trailing comma gives a final empty field.
  if (text.contains(u'"')) {
    // Quoted fields need the full split.
    for (const QString& field : rtl::SplitCommaStrict(text)) take(QStringView(field));
    return;
  }
  // An empty text gives no field at all, not one empty field.
  if (text.isEmpty()) return;
  const QStringView view(text);
  qsizetype start = 0;
  while (true) {
    const qsizetype comma = view.indexOf(u',', start);
    const qsizetype end = comma < 0 ? view.size() : comma;
    take(view.sliced(start, end - start));
    if (comma < 0) return;
    start = comma + 1;
  }
}

}  // namespace

int SharedNames(const QStringList& names, const QString& stored) {
  // used consumes each searched name once: names A,A,B,C,D against stored "A,B" share 2, and names
  // A,B,C,D,E against stored "A,A" share 1.
  std::vector<bool> used(names.size(), false);
  int shared = 0;
  ForEachField(stored, [&](QStringView field) {
    for (qsizetype i = 0; i < names.size(); ++i)
      if (!used[i] && names[i] == field) {
        used[i] = true;
        ++shared;
        return;
      }
  });
  return shared;
}

std::vector<NearMatch> FindNearMatches(const BattleIndex& index, const QString& formation) {
  const QStringList names = rtl::SplitCommaStrict(formation);
  // Only formations of exactly five known names are compared.
  if (names.size() != kSlots) return {};
  for (const QString& name : names)
    if (IsFreeSlot(name)) return {};
  std::array<std::vector<NearMatch>, kSlots + 1> byShared;
  for (qsizetype i = 0; i < index.DTekiList.size(); ++i) {
    const int shared = SharedNames(names, index.DTekiList[i]);
    // A share of 5 happens when the same names are stored in another order, which the whole-text
    // exact search does not find.
    if (shared >= 3) byShared[shared].push_back({static_cast<int>(i), shared});
  }
  std::vector<NearMatch> near = std::move(byShared[5]);
  near.insert(near.end(), byShared[4].begin(), byShared[4].end());
  // Result order is the 5-shares, then the 4-shares, each in index order; the 3-shares appear only
  // when both of those are empty.
  if (near.empty()) near = std::move(byShared[3]);
  return near;
}

QString NearMatchHeading(int shared) {
  return QStringLiteral("近い相手編成（5体中%1体が一致）").arg(shared);
}

QStringList NearMatchLines(const BattleIndex& index, const std::vector<NearMatch>& near) {
  QStringList lines;
  int group = -1;
  for (const NearMatch& match : near) {
    // near comes grouped by count, so each group gets one heading.
    if (match.shared != group) {
      group = match.shared;
      lines << NearMatchHeading(group);
    }
    lines << PartialLine(index.DTekiList[match.entry], index.DMikataList[match.entry]);
  }
  return lines;
}

}  // namespace battles
