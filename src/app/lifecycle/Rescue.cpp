/*
 * Makes, marks and finds rescue folders that hold a data folder's databases. MakeFreshFolder
 * creates a uniquely named folder, and MarkRescueOrigin writes the data folder's path into it.
 * FindPendingRescues later lists the rescue folders under the given bases that name that data
 * folder and hold databases newer than the folder's own, newest first. MarkRescueLoaded renames
 * the marker, so the folder is not listed again. TakeSaveFolder picks and locks a folder to save
 * into.
 */
#include "Rescue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/lifecycle/FirstStart.h"
#include "rtl/errors.h"
#include "rtl/files.h"

namespace app {

namespace {

constexpr char kRescuePrefix[] = "VeldaProject1-rescue-";
// Inside a rescue folder: the folder whose databases it holds.
constexpr char kRescueOrigin[] = "rescued-from.txt";

// Returns an invalid QDateTime when none of the named files exists, which callers read as "no
// databases here".
QDateTime NewestChange(const QString& folder, const QStringList& names) {
  QDateTime newest;
  for (const QString& name : names) {
    const QFileInfo info(rtl::ResolveFileName(folder, name));
    if (info.exists() && (!newest.isValid() || info.lastModified() > newest))
      newest = info.lastModified();
  }
  return newest;
}

}  // namespace

QStringList UserRescueBases() {
  // The generic data folder with a fixed name: the data folder of the
  // program's own name would change with the executable's name.
  QStringList bases{
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
      QDir::tempPath(),
      QDir::homePath(),
  };
  // The program's subfolder is added only to a non-empty location, and any empty locations are
  // then dropped.
  if (!bases[0].isEmpty()) bases[0] = QDir(bases[0]).filePath(QStringLiteral("VeldaProject1"));
  bases.removeAll(QString());
  return bases;
}

QString MakeFreshFolder(const QString& base, const QString& prefix) {
  QDir dir(base);
  if (!dir.mkpath(QStringLiteral(".")))
    throw rtl::Exception(
        QStringLiteral("フォルダー %1 を作成できません").arg(QDir::toNativeSeparators(base)));
  // The name is the prefix, then yyyyMMdd-HHmmss, then "-" and the process id. Retries append -2,
  // -3 and so on, up to -100.
  const QString name = prefix +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                       QStringLiteral("-%1").arg(QCoreApplication::applicationPid());
  // mkdir fails on a folder that exists: no two ever share one.
  for (int counter = 1; counter <= 100; ++counter) {
    const QString candidate = counter == 1 ? name : name + QStringLiteral("-%1").arg(counter);
    if (dir.mkdir(candidate)) return dir.filePath(candidate);
    // The mkdir failed, yet nothing stands at that name: the cause is not a clash, so other names
    // would fail too.
    if (!dir.exists(candidate)) break;
  }
  throw rtl::Exception(QStringLiteral("フォルダー %1 の中に新しいフォルダーを作成できません")
                           .arg(QDir::toNativeSeparators(base)));
}

QString MakeRescueFolder(const QString& base) {
  return MakeFreshFolder(base, QLatin1String(kRescuePrefix));
}

TSaveFolder TakeSaveFolder(const QString& chosen, const QString& dataFolder) {
  TSaveFolder target;
  // The chosen folder is used directly only when it is not the data folder, holds no data files,
  // and its lock is taken. Otherwise a fresh subfolder is made inside it.
  if (QDir(chosen) != QDir(dataFolder) && IsFirstStart(chosen)) {
    auto lock = std::make_unique<TFolderLock>(chosen);
    if (lock->TryLock() == TFolderLock::TResult::Taken) {
      target.Folder = QDir(chosen).absolutePath();
      target.Lock = std::move(lock);
      return target;
    }
  }
  target.Folder = MakeFreshFolder(chosen, QStringLiteral("VeldaProject1-saved-"));
  target.Fresh = true;
  target.Lock = std::make_unique<TFolderLock>(target.Folder);
  if (target.Lock->TryLock() != TFolderLock::TResult::Taken) {
    // The just-made folder is removed before throwing, so a failed lock leaves nothing behind.
    QDir(target.Folder).removeRecursively();
    throw rtl::Exception(target.Lock->BusyMessage());
  }
  return target;
}

void MarkRescueOrigin(const QString& rescue, const QString& dataFolder) {
  const QString path = QDir(rescue).filePath(QLatin1String(kRescueOrigin));
  QFile origin(path);
  // The flush is checked so that a write failure is reported here, with the file's own error text.
  if (!origin.open(QIODevice::WriteOnly) || origin.write(dataFolder.toUtf8()) < 0 ||
      !origin.flush())
    throw rtl::Exception(QStringLiteral("%1 に書き込めません（%2）")
                             .arg(QDir::toNativeSeparators(path), origin.errorString()));
}

void MarkRescueLoaded(const QString& rescue) {
  // The rename's result is not checked. Once the marker has its new name, FindPendingRescues no
  // longer opens it.
  QFile::rename(QDir(rescue).filePath(QLatin1String(kRescueOrigin)),
                QDir(rescue).filePath(QStringLiteral("loaded-") + QLatin1String(kRescueOrigin)));
}

QStringList FindPendingRescues(const QStringList& bases, const QString& dataFolder,
                               const QStringList& databases) {
  const QDateTime saved = NewestChange(dataFolder, databases);
  std::vector<std::pair<QDateTime, QString>> found;
  for (const QString& base : bases) {
    const QDir dir(base);
    for (const QString& name :
         dir.entryList({QLatin1String(kRescuePrefix) + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QString folder = dir.filePath(name);
      QFile origin(QDir(folder).filePath(QLatin1String(kRescueOrigin)));
      if (!origin.open(QIODevice::ReadOnly)) continue;
      // The recorded path and the data folder are compared as QDir values, after trimming
      // whitespace from the file's text.
      if (QDir(QString::fromUtf8(origin.readAll()).trimmed()) != QDir(dataFolder)) continue;
      const QDateTime rescued = NewestChange(folder, databases);
      // A rescue is listed only when it holds a database and is newer than the data folder's own,
      // or when the data folder has none.
      if (rescued.isValid() && (!saved.isValid() || rescued > saved))
        found.emplace_back(rescued, folder);
    }
  }
  // Newest first. stable_sort keeps folders with equal times in base and listing order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList folders;
  for (const auto& entry : found) folders << entry.second;
  return folders;
}

}  // namespace app
