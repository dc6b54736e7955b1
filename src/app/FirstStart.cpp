/*
 * Seeds a freshly unpacked folder with demo data exactly once. SeedDemo first checks a marker file
 * and the demo subfolder, then refuses when any known data file already sits in the folder, in any
 * letter case. Otherwise it copies three data files and the screenshots through CopyNew, which
 * never replaces an existing target. Last it writes the marker so later starts skip all of this.
 * The marker's text records which way the check went.
 */
#include "FirstStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {

// Compared case-insensitively with every folder entry; a match on any of them, backups included,
// means the folder already holds user data.
constexpr const char* kDataFiles[] = {"chara.dfm",         "party.dfm", "chara.csv", "battle.csv",
                                      "veldaproject1.ini", "chara.bak", "chara.ba1", "chara.ba2",
                                      "party.bak",         "party.ba1", "party.ba2", "party.ba3"};

// Copies through a temporary name, so that a stopped copy leaves no half file.
void CopyNew(const QString& from, const QString& to) {
  // An existing target is kept, so a second run after the marker was deleted never overwrites user
  // files.
  if (QFileInfo::exists(to)) return;
  const QString part = to + QStringLiteral(".seeding");
  // Clears a part file left by an interrupted earlier copy, since QFile::copy does not write over
  // an existing destination.
  QFile::remove(part);
  if (QFile::copy(from, part)) QFile::rename(part, to);
}

void WriteMarker(const QString& path, const QString& text) {
  QFile marker(path);
  // A marker that cannot be written is skipped silently; the demo is then offered again on the
  // next start.
  if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) marker.write(text.toUtf8() + '\n');
}

}  // namespace

QString SeedDemo(const QString& folder) {
  const QDir dir(folder);
  const QDir demo(dir.filePath(QStringLiteral("demo")));
  const QString marker = dir.filePath(QStringLiteral(".demo-seeded"));
  // Without demo data there is nothing to offer yet; a later install may bring it.
  if (QFileInfo::exists(marker) || !demo.exists(QStringLiteral("Chara.dfm"))) return {};

  // Hidden and system entries count too; e.g. an entry "PARTY.BA1" matches "party.ba1", so the
  // marker reads "in use (found PARTY.BA1)" and nothing is copied.
  for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
    for (const char* name : kDataFiles)
      if (entry.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0) {
        WriteMarker(marker, QStringLiteral("in use (found %1): demo data not copied").arg(entry));
        return {};
      }

  for (const char* name : {"Chara.dfm", "Party.dfm", "chara.csv"})
    CopyNew(demo.filePath(QLatin1StringView(name)), dir.filePath(QLatin1StringView(name)));
  const QDir shots(demo.filePath(QStringLiteral("screenshots")));
  if (shots.exists() && dir.mkpath(QStringLiteral("screenshots")))
    for (const QString& shot : shots.entryList(QDir::Files))
      CopyNew(shots.filePath(shot), dir.filePath(QStringLiteral("screenshots/") + shot));
  // Written after the copies even if some of them failed, so the offer is not repeated.
  WriteMarker(marker, QStringLiteral("demo data copied"));
  return QStringLiteral(
             "Demo data copied into %1: Chara.dfm, Party.dfm, chara.csv and screenshots/")
      .arg(QDir::toNativeSeparators(dir.absolutePath()));
}

}  // namespace app
