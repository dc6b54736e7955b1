/*
 * Keeps a second running instance away from a data folder through a QLockFile inside it. The
 * constructor only prepares the lock; TryLock takes it without waiting. LockDataFolder hands back
 * the held lock, kept as long as the returned pointer lives, or shows the busy message and returns
 * null.
 */
#include "FolderLock.h"

#include <QDir>

#include "app/Dialogs.h"

namespace app {

TFolderLock::TFolderLock(const QString& folder)
    : FFolder(folder),
      FLock(std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(kFileName)))) {
  // A copy may run for days: only a lock whose process is gone is stale.
  FLock->setStaleLockTime(0);
}

TFolderLock::~TFolderLock() = default;

bool TFolderLock::TryLock() {
  if (FLock->tryLock(0)) return true;
  // Only LockFailedError, another live holder, counts as busy; other lock errors let the start go
  // on.
  return FLock->error() != QLockFile::LockFailedError;
}

QString TFolderLock::BusyMessage() const {
  return QStringLiteral(
             "このフォルダーのデータベースは、すでに起動している VeldaProject1 が使っています。\n"
             "%1\n\n"
             "先に起動したウィンドウを使ってください。このプログラムはファイルに触れずに終了します。")
      .arg(QDir::toNativeSeparators(FFolder));
}

std::unique_ptr<TFolderLock> LockDataFolder(const QString& folder, TDialogs& dialogs) {
  auto lock = std::make_unique<TFolderLock>(folder);
  if (lock->TryLock()) return lock;
  dialogs.ShowMessage(nullptr, lock->BusyMessage());
  return nullptr;
}

}  // namespace app
