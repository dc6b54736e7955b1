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

  enum class TResult {
    Taken,          // this process holds the folder now
    Busy,           // a running copy holds it
    OtherComputer,  // a lock recorded on another computer, which may or may not still use it
    NotALock,       // something that is no lock file stands where the lock file goes
  };

  // keyFolder: where the second lock, keyed by the folder's path, is kept
  // (the user's runtime folder unless a test gives another).
  explicit TFolderLock(const QString& folder, const QString& keyFolder = KeyFolder());
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  // Takes both locks: the one in the folder, seen by every user and computer,
  // and the one in the key folder, which holds also where the folder cannot
  // hold a lock file (a read-only folder). A lock left by a copy that no
  // longer runs is taken over, and so is a lock file that no copy wrote
  // (empty, other content, an empty folder) once no process holds it open.
  // takeOverOtherComputer: the player has confirmed that the other computer
  // no longer uses the folder.
  TResult TryLock(bool takeOverOtherComputer = false);
  // For the user, naming the folder and the lock file: why the folder is
  // taken, what the other computer's lock is, what stands in the way.
  QString BusyMessage() const;
  QString OtherComputerQuestion() const;
  QString NotALockMessage() const;

  static QString KeyFolder();

 private:
  TResult TakeOne(QLockFile& lock, bool takeOverOtherComputer);
  void Release(QLockFile& lock);

  QString FFolder;
  std::unique_ptr<QLockFile> FLock;
  std::unique_ptr<QLockFile> FKeyLock;
  QString FRefusedBy;      // the lock file that kept the folder from this process
  QString FOtherComputer;  // the computer named in it
};

// Takes the folder for this process; when another copy holds it, tells the
// user and returns null, having written nothing. A lock of another computer
// is taken over only when the player confirms it.
std::unique_ptr<TFolderLock> LockDataFolder(const QString& folder, TDialogs& dialogs);

}  // namespace app
