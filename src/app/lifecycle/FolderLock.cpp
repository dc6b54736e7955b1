#include "FolderLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <set>

#include "app/dialogs/Dialogs.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace app {

namespace {

// A lock file gets its content right after it is made: one younger than this
// may still be written by the copy that made it.
constexpr qint64 kSettleMs = 2000;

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

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// True when a process keeps the file open as a lock: a running copy holds its
// lock file so for as long as it runs. When unsure, true.
bool HeldOpen(const QString& path) {
#ifdef Q_OS_WIN
  // The holder shares the file for reading only.
  QFile file(path);
  return !file.open(QIODevice::ReadWrite);
#else
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return held;
#endif
}

enum class TKind { Missing, Lock, NoLockContent, EmptyFolder, Other };

TKind KindOf(QLockFile& lock, qint64* pid, QString* host) {
  const QFileInfo info(lock.fileName());
  if (!info.exists() && !info.isSymLink()) return TKind::Missing;
  if (info.isDir() && !info.isSymLink())
    return QDir(info.filePath())
                   .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
               ? TKind::EmptyFolder
               : TKind::Other;
  // A link, a pipe or a device is no lock of ours either, and holds nothing to keep.
  if (!info.isFile() || info.isSymLink()) return TKind::NoLockContent;
  QString application;
  return lock.getLockInfo(pid, host, &application) ? TKind::Lock : TKind::NoLockContent;
}

// Removes what stands at the lock file's place when it is still what the
// caller saw and no process holds it. Under a second lock, as the toolkit
// removes a stale lock, so that two starts never remove each other's new lock.
bool RemoveUnheld(QLockFile& lock, TKind seen) {
  const QString path = lock.fileName();
  QLockFile guard(path + QStringLiteral(".rmlock"));
  if (!guard.tryLock(0)) return false;
  qint64 pid = 0;
  QString host;
  if (KindOf(lock, &pid, &host) != seen) return false;
  if (seen == TKind::EmptyFolder) return QDir().rmdir(path);
  if (HeldOpen(path)) return false;
  return QFile::remove(path);
}

// Waits until a file with no lock content is old enough that no copy can be
// writing it any more.
void WaitUntilSettled(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.isSymLink()) return;
  const QDateTime changed = info.lastModified();
  const qint64 age = changed.msecsTo(QDateTime::currentDateTime());
  if (age >= 0 && age < kSettleMs) QThread::msleep(static_cast<unsigned long>(kSettleMs - age));
}

QString KeyLockName(const QString& folder) {
  const QFileInfo info(folder);
  const QString path =
      info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  const QByteArray key = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
  return QStringLiteral("VeldaProject1-%1.lock").arg(QString::fromLatin1(key.left(20)));
}

}  // namespace

QString TFolderLock::KeyFolder() {
#ifdef Q_OS_WIN
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/VeldaProject1/locks");
#else
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

TFolderLock::TFolderLock(const QString& folder, const QString& keyFolder)
    : FFolder(folder),
      FLock(std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(kFileName)))),
      FKeyLock(std::make_unique<QLockFile>(QDir(keyFolder).filePath(KeyLockName(folder)))) {
  QDir().mkpath(keyFolder);
  // A copy may run for days: only a lock whose process is gone is stale.
  FLock->setStaleLockTime(0);
  FKeyLock->setStaleLockTime(0);
}

TFolderLock::~TFolderLock() {
  Release(*FLock);
  Release(*FKeyLock);
}

void TFolderLock::Release(QLockFile& lock) {
  if (!lock.isLocked()) return;
  HeldHere().erase(lock.fileName());
  lock.unlock();
}

TFolderLock::TResult TFolderLock::TryLock(bool takeOverOtherComputer) {
  FRefusedBy.clear();
  // The folder's own first: it is the one a player can see and name.
  TResult result = TakeOne(*FLock, takeOverOtherComputer);
  if (result == TResult::Taken) result = TakeOne(*FKeyLock, false);
  if (result != TResult::Taken) Release(*FLock);
  return result;
}

TFolderLock::TResult TFolderLock::TakeOne(QLockFile& lock, bool takeOverOtherComputer) {
  const QString path = lock.fileName();
  if (HeldHere().count(path)) {
    FRefusedBy = path;
    return TResult::Busy;
  }
  // Each round removes one thing that stands in the way, or ends.
  for (int round = 0; round < 4; ++round) {
    if (lock.tryLock(0)) {
      HeldHere().insert(path);
      return TResult::Taken;
    }
    // A folder that cannot hold a lock file: the other lock holds it alone.
    if (lock.error() != QLockFile::LockFailedError) return TResult::Taken;
    FRefusedBy = path;
    qint64 pid = 0;
    QString host;
    const TKind kind = KindOf(lock, &pid, &host);
    switch (kind) {
      case TKind::Missing:
        continue;  // its holder has just let it go
      case TKind::Other:
        return TResult::NotALock;
      case TKind::EmptyFolder:
        RemoveUnheld(lock, kind);
        continue;
      case TKind::NoLockContent:
        // No copy of ours wrote it, unless one is writing it at this moment.
        WaitUntilSettled(path);
        if (RemoveUnheld(lock, kind)) continue;
        if (HeldOpen(path)) return TResult::Busy;
        // A read-only folder keeps it: the other lock holds the folder alone.
        if (!QFileInfo(QFileInfo(path).absolutePath()).isWritable()) return TResult::Taken;
        continue;
      case TKind::Lock:
        break;
    }
    const bool hereOrUnnamed = host.isEmpty() || host == LockHostName();
    if (hereOrUnnamed && pid == QCoreApplication::applicationPid()) {
      lock.removeStaleLockFile();
      continue;
    }
    // A lock of this computer whose process is gone, the toolkit has taken over already.
    if (hereOrUnnamed || HeldOpen(path)) return TResult::Busy;
    FOtherComputer = host;
    if (!takeOverOtherComputer) return TResult::OtherComputer;
    RemoveUnheld(lock, kind);
  }
  return TResult::Busy;
}

QString TFolderLock::BusyMessage() const {
  return QStringLiteral(
             "このフォルダーのデータベースは、すでに起動している VeldaProject1 が使っています。\n"
             "%1\n\n"
             "先に起動したウィンドウを使ってください。"
             "このプログラムはファイルに触れずに終了します。\n"
             "ウィンドウが見当たらないときは、VeldaProject1 のプロセスが残っていないか"
             "確かめてください（ロックファイル: %2）。")
      .arg(Native(FFolder), Native(FRefusedBy));
}

QString TFolderLock::OtherComputerQuestion() const {
  return QStringLiteral(
             "このフォルダーは、別のコンピューター「%1」の VeldaProject1 が使用中として"
             "記録されています。\n%2\n\n"
             "ロックファイル: %3\n\n"
             "そのコンピューターで VeldaProject1 がこのフォルダーを使っていないなら"
             "（コンピューター名を変えた、フォルダーを別のコンピューターからコピーした、など）、"
             "「はい」でロックを引き継いで起動します。使っているなら「いいえ」を押してください。"
             "ファイルに触れずに終了します。")
      .arg(FOtherComputer, Native(FFolder), Native(FRefusedBy));
}

QString TFolderLock::NotALockMessage() const {
  return QStringLiteral(
             "ロックファイルの場所に、ロックファイルではないもの（中身のあるフォルダー）が"
             "あります。\n%1\n\n"
             "このプログラムはファイルに触れずに終了します。"
             "中身を確かめて別の場所へ移してから、もう一度起動してください。")
      .arg(Native(FRefusedBy));
}

std::unique_ptr<TFolderLock> LockDataFolder(const QString& folder, TDialogs& dialogs) {
  auto lock = std::make_unique<TFolderLock>(folder);
  TFolderLock::TResult result = lock->TryLock();
  if (result == TFolderLock::TResult::OtherComputer &&
      dialogs.Confirm(nullptr, lock->OtherComputerQuestion()))
    result = lock->TryLock(true);
  switch (result) {
    case TFolderLock::TResult::Taken:
      return lock;
    case TFolderLock::TResult::Busy:
      dialogs.ShowMessage(nullptr, lock->BusyMessage());
      break;
    case TFolderLock::TResult::NotALock:
      dialogs.ShowMessage(nullptr, lock->NotALockMessage());
      break;
    case TFolderLock::TResult::OtherComputer:
      break;  // the player said the other computer uses it
  }
  return nullptr;
}

}  // namespace app
