#pragma once
// The five formation captions and the formation text they make.
#include <QString>
#include <QStringList>
#include <array>

namespace battles {

using Slots = std::array<QString, 5>;

// What recognition writes for an icon it could not identify.
inline QString UnknownName() { return QStringLiteral("未登録"); }

// A slot is free when empty or holding the unknown mark.
bool IsFreeSlot(const QString& caption);
// The captions of captions 1 to 5 joined with "," and nothing else.
QString FormationText(const Slots& captions);
// Fields that are the unknown mark or empty.
int CountUnknownFields(const QStringList& fields);
// Whether a formation text names five known characters; an empty text does not.
bool IsCompleteFormation(const QString& formation);

// Fills captions 1 to 5 from the first five fields; fewer than five change nothing.
void PasteAllSlots(Slots& captions, const QStringList& fields);
// Fills slot start (1 to 5) and the captions after it, one field each.
void PasteFromSlot(Slots& captions, const QStringList& fields, int start);
// A text selection as the memo gives it: paragraph separators back to line breaks.
QString SelectionText(QString selected);

}  // namespace battles
