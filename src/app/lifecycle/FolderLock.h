#pragma once
// One copy of the window per data folder: two copies closing one after the
// other would each write their own databases over the other's.
#include <QLockFile>
#include <QString>
#include <memory>

namespace app {

class TDialogs;

class TFolderLock {
 public:
  static constexpr const char* kFileName = "VeldaProject1.lock";

  explicit TFolderLock(const QString& folder);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  // True when this process now holds the folder, or when the folder cannot
  // hold a lock file at all (a read-only folder: nothing can be overwritten
  // there). A lock left by a copy that no longer runs is taken over.
  bool TryLock();
  // Why the folder is taken, naming it, for the user.
  QString BusyMessage() const;

 private:
  bool LeftByAnEarlierLifeOfThisNumber() const;

  QString FFolder;
  std::unique_ptr<QLockFile> FLock;
};

// Takes the folder for this process; when another copy holds it, tells the
// user and returns null, having written nothing.
std::unique_ptr<TFolderLock> LockDataFolder(const QString& folder, TDialogs& dialogs);

}  // namespace app
