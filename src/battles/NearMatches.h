#pragma once
// The recorded formations nearest to a formation of five known characters that
// no battle holds exactly: those that share most of its characters as whole
// names, in any slot order.
#include <QString>
#include <QStringList>
#include <vector>

#include "BattleIndex.h"

namespace battles {

// How many of the names the stored formation text holds as whole fields. Each
// stored field stands for one name at most, so a name searched twice needs two
// fields, and a name stored twice counts once for a name searched once.
int SharedNames(const QStringList& names, const QString& stored);

// For a formation text of five known names: the entries that share five (the
// same characters in another slot order) or four of them, those sharing five
// first, each group in book order; when none shares four, those sharing three.
// Another text (unknown or empty slots, more or fewer fields) gives none.
std::vector<NearMatch> FindNearMatches(const BattleIndex& index, const QString& formation);

// The heading of the entries that share this many of the five.
QString NearMatchHeading(int shared);
// Each group's heading followed by its entries as the partial search shows them.
QStringList NearMatchLines(const BattleIndex& index, const std::vector<NearMatch>& near);

}  // namespace battles
