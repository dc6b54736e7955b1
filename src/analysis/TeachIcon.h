#pragma once
// Teaching the icon of a formation slot to a character: which characters are
// taught, the list filter of the teach dialog, storing the icon's parameter
// text and adding a character the book does not have yet.
#include <QString>
#include <array>
#include <vector>

namespace rtl {
class TComponent;
}

namespace records {
class TBook;
class TDataItem;
class TRefItem;
}  // namespace records

namespace analysis {

// A parameter text that matching can use: 27 integers.
bool IsTaughtPara(const QString& GazouPara);

// One character of the book as the teach dialog lists it.
struct TTeachEntry {
  QString Name;                   // "CharaName"
  std::array<QString, 3> Groups;  // "CharaIdx1" to "CharaIdx3"
  bool Taught = false;            // its "GazouPara" is a parameter text
};

// The characters of the book in book order (none without a book).
std::vector<TTeachEntry> TeachEntries(const records::TBook* book);

// Whether every word of the filter occurs in the name or in a group text.
// Letter case, full and half width, and hiragana and katakana are not told
// apart; an empty filter matches every entry.
bool TeachFilterMatches(const TTeachEntry& entry, const QString& filter);
// Positions of the matching entries, in order.
std::vector<int> FilterTeachEntries(const std::vector<TTeachEntry>& entries, const QString& filter);

// The record at this position of the book's characters (as TeachEntries lists
// them), when it is still the character of that name; null otherwise.
records::TDataItem* TeachRecord(const records::TBook* book, int position, const QString& name);

// Stores the parameter text as the record's "GazouPara".
void StoreIconPara(records::TDataItem& record, const QString& GazouPara);

// Why a new character cannot take this name (empty, a comma or quote, the
// unknown mark, or already in the book), or the empty text when it can.
QString NewCharaRefusal(const records::TBook* book, const QString& name);

// Adds a character with the three group texts and the parameter text, as a
// record of the container. It goes right after the last character that shares
// the most leading group texts with it (all three, the first two, the first),
// so that the tree shows it inside its groups; with none, at the end of the book.
records::TRefItem* AddTaughtChara(records::TBook& book, rtl::TComponent& container,
                                  const QString& name, const std::array<QString, 3>& groups,
                                  const QString& GazouPara);

}  // namespace analysis
