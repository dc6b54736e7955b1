/*
 * Works on the five slot captions and the comma-joined formation text they make; an empty field
 * and the unknown mark both count as not known.
 */
#include "Formation.h"

#include "rtl/commasplit.h"

namespace battles {

bool IsFreeSlot(const QString& caption) { return caption.isEmpty() || caption == UnknownName(); }

QString FormationText(const Slots& captions) {
  return QStringList(captions.begin(), captions.end()).join(u',');
}

int CountUnknownFields(const QStringList& fields) {
  int unknowns = 0;
  for (const QString& field : fields)
    if (field.isEmpty() || field == UnknownName()) ++unknowns;
  return unknowns;
}

bool IsCompleteFormation(const QString& formation) {
  const QStringList fields = rtl::SplitCommaLoose(formation);
  // The isEmpty check makes an empty text incomplete even though it has no unknown fields.
  return !fields.isEmpty() && CountUnknownFields(fields) == 0;
}

void PasteAllSlots(Slots& captions, const QStringList& fields) {
  if (fields.size() < 5) return;
  for (int k = 0; k < 5; ++k) captions[k] = fields[k];
}

void PasteFromSlot(Slots& captions, const QStringList& fields, int start) {
  // start is 1-based and fields past slot 5 are dropped; start 4 with three fields fills slots 4
  // and 5.
  for (int i = 0; i < fields.size() && start - 1 + i < 5; ++i) captions[start - 1 + i] = fields[i];
}

QString SelectionText(QString selected) {
  // QChar 0x2029 is the Unicode paragraph separator.
  selected.replace(QChar(0x2029), QStringLiteral("\r\n"));
  return selected;
}

}  // namespace battles
