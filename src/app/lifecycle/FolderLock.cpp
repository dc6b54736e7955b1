#include "FolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <set>

#include "app/dialogs/Dialogs.h"

namespace app {

namespace {

// The lock files this process holds. A lock file that names this process
// but is not among them was left by an earlier process that had the same
// number: numbers come round again after a restart, and under Wine at once.
std::set<QString>& HeldHere() {
  static std::set<QString> held;
  return held;
}

// The computer's name as a lock file records it.
QString LockHostName() {
#ifdef Q_OS_WIN
  return qEnvironmentVariable("COMPUTERNAME");
#else
  return QSysInfo::machineHostName();
#endif
}

}  // namespace

TFolderLock::TFolderLock(const QString& folder)
    : FFolder(folder),
      FLock(std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(kFileName)))) {
  // A copy may run for days: only a lock whose process is gone is stale.
  FLock->setStaleLockTime(0);
}

TFolderLock::~TFolderLock() {
  if (FLock->isLocked()) HeldHere().erase(FLock->fileName());
}

bool TFolderLock::TryLock() {
  if (HeldHere().count(FLock->fileName())) return false;
  if (!FLock->tryLock(0) && LeftByAnEarlierLifeOfThisNumber()) {
    FLock->removeStaleLockFile();
    FLock->tryLock(0);
  }
  if (FLock->isLocked()) {
    HeldHere().insert(FLock->fileName());
    return true;
  }
  return FLock->error() != QLockFile::LockFailedError;
}

bool TFolderLock::LeftByAnEarlierLifeOfThisNumber() const {
  qint64 pid = 0;
  QString host, application;
  return FLock->error() == QLockFile::LockFailedError &&
         FLock->getLockInfo(&pid, &host, &application) &&
         pid == QCoreApplication::applicationPid() && (host.isEmpty() || host == LockHostName());
}

QString TFolderLock::BusyMessage() const {
  return QStringLiteral(
             "このフォルダーのデータベースは、すでに起動している VeldaProject1 が使っています。\n"
             "%1\n\n"
             "先に起動したウィンドウを使ってください。"
             "このプログラムはファイルに触れずに終了します。")
      .arg(QDir::toNativeSeparators(FFolder));
}

std::unique_ptr<TFolderLock> LockDataFolder(const QString& folder, TDialogs& dialogs) {
  auto lock = std::make_unique<TFolderLock>(folder);
  if (lock->TryLock()) return lock;
  dialogs.ShowMessage(nullptr, lock->BusyMessage());
  return nullptr;
}

}  // namespace app
