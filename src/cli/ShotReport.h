#pragma once
// Recognition of opponent screenshots from image files, outside the window: the
// databases of a data folder, the same refusal, size adjustment, recognition and
// search as the window runs after a paste, and the report in text or JSON.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "analysis/GazouPara.h"
#include "battles/BattleIndex.h"

namespace cli {

// What recognition needs from the two databases of a folder.
struct TDatabases {
  std::vector<analysis::TParaCandidate> Candidates;  // the character book's records
  battles::BattleIndex Index;                        // the battle book's records
  // Characters left out of every match: their "GazouPara" is not a list of integers.
  QStringList Skipped;
};

// Reads "Chara.dfm" and "Party.dfm" of folder (names matched ignoring letter
// case) as the program does. A missing battle database is an empty one; a
// missing or unreadable character database, or an unreadable battle database,
// raises rtl::Exception with a message naming the file.
TDatabases ReadDatabases(const QString& folder);

// A recorded formation that shares most of the five after an exact miss.
struct TNearEntry {
  QString Formation;
  QString Remarks;
  int Shared = 0;  // characters of the five it holds
};

struct TShotResult {
  QString File;
  // Slot 1 (the rightmost icon) first, as the formation slots show them.
  std::array<QString, 5> Names;
  std::array<double, 5> Coefficients{};
  std::array<QString, 5> Params;
  QString Formation;
  battles::SearchResult Search;
  // No icon row near the top: the fallback edges were used (NoIconRowText).
  bool NoIconRow = false;
  std::vector<TNearEntry> Near;  // in the order of Search.near
};

// Why the names of a result with NoIconRow are most likely "未登録", and what to do.
QString NoIconRowText();

// Reads the image file and does what the window does with a pasted screenshot:
// refusal, size adjustment, recognition, formation text and search. A file that
// is missing, not an image or too small raises rtl::Exception.
TShotResult RecognizeFile(const QString& file, const TDatabases& databases);

// The message for a file that could not be used: the file, then the reason.
QString FileErrorText(const QString& file, const QString& reason);

// Slot lines with the coefficient as the management mode's Label7 shows it
// (truncated to four decimals), the formation, the search result, the note of
// NoIconRowText when it applies and, when asked, the five parameter texts.
QString ResultText(const TShotResult& result, bool params);
// {"file", "slots": [{"name", "coefficient"}...], "formation",
//  "search": {"exact", "hit", "remarks", "partial": [...],
//             "near": [{"formation", "remarks", "shared"}...]}, "iconRowFound",
//  "note" (NoIconRowText, when no icon row was found), "params" (when asked)}
QJsonObject ResultJson(const TShotResult& result, bool params);

}  // namespace cli
