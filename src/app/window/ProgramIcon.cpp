/*
 * Builds one icon from every matching PNG in the icons resource folder, one file for each size.
 */
#include "ProgramIcon.h"

#include <QDir>

namespace app {

QIcon ProgramIcon() {
  QIcon icon;
  const QDir sizes(QStringLiteral(":/icons"));
  for (const QString& file : sizes.entryList({QStringLiteral("VeldaProject1-*.png")}, QDir::Files))
    icon.addFile(sizes.filePath(file));
  return icon;
}

}  // namespace app
