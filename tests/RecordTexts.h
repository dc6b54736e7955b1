#pragma once
// The named texts of a record as "name=read text" lines, in order.
#include <QStringList>

#include "records/DataItem.h"

namespace testsupport {

inline QStringList NamedTexts(const records::TDataItem* item) {
  QStringList out;
  for (int i = 0; i < item->Documents()->Count(); ++i) {
    QString name, data;
    item->GetTextByItemNumber(i, name, data);
    out << name + "=" + data;
  }
  return out;
}

}  // namespace testsupport
