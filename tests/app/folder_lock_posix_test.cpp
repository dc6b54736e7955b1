// A copy that died holding the folder does not block the next start; a
// folder that cannot hold a lock file is still held by one copy at a time.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>

#include "AppTestSupport.h"
#include "app/lifecycle/FolderLock.h"

namespace {

const QString kLockName = QString::fromLatin1(app::TFolderLock::kFileName);

// A child process that runs `hold`, reports its one-byte answer and waits
// until released; then it dies without any clean-up, as a killed copy does.
class THolder {
 public:
  explicit THolder(const std::function<char()>& hold) {
    EXPECT_EQ(pipe(FReady), 0);
    EXPECT_EQ(pipe(FRelease), 0);
    FChild = fork();
    if (FChild == 0) {
      const char answer = hold();
      if (write(FReady[1], &answer, 1) != 1) _exit(2);
      char byte;
      if (read(FRelease[0], &byte, 1) < 0) _exit(2);
      _exit(0);
    }
    EXPECT_EQ(read(FReady[0], &Answer, 1), 1);
  }
  ~THolder() {
    EXPECT_EQ(write(FRelease[1], "x", 1), 1);
    int status = 0;
    EXPECT_EQ(waitpid(FChild, &status, 0), FChild);
    for (int fd : {FReady[0], FReady[1], FRelease[0], FRelease[1]}) close(fd);
  }
  char Answer = 0;

 private:
  int FReady[2] = {-1, -1};
  int FRelease[2] = {-1, -1};
  pid_t FChild = -1;
};

TEST(FolderLockPosix, AnotherProcessHoldsTheFolderUntilItDies) {
  apptest::TAppFolder folder;
  apptest::TFakeDialogs dialogs;
  {
    THolder child([&] {
      // Never released: the child dies holding it, and the file stays.
      auto* lock = new app::TFolderLock(folder.Path());
      return lock->TryLock() == app::TFolderLock::TResult::Taken ? 'y' : 'n';
    });
    ASSERT_EQ(child.Answer, 'y');
    EXPECT_EQ(app::LockDataFolder(folder.Path(), dialogs), nullptr);
    EXPECT_EQ(dialogs.Messages.size(), 1u);
  }
  EXPECT_TRUE(folder.Exists(kLockName));
  EXPECT_NE(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  EXPECT_EQ(dialogs.Messages.size(), 1u);
}

// Two copies of a folder nobody may write in: the second is refused, as in a
// folder that takes the lock file.
TEST(FolderLockPosix, AFolderThatCannotHoldALockFileIsStillHeldByOneCopy) {
  apptest::TAppFolder folder;
  QTemporaryDir keys;
  ASSERT_TRUE(QFile::setPermissions(keys.path(), QFileDevice::Permissions(0x7777)));
  ASSERT_TRUE(QFile::setPermissions(folder.Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther));
  // The administrator writes everywhere: the copies run as an ordinary user.
  auto tryLock = [&](app::TFolderLock& lock) {
    if (geteuid() == 0 && setuid(65534) != 0) return 'e';
    return lock.TryLock() == app::TFolderLock::TResult::Taken ? 'y' : 'n';
  };
  THolder firstCopy([&] { return tryLock(*new app::TFolderLock(folder.Path(), keys.path())); });
  ASSERT_EQ(firstCopy.Answer, 'y');
  THolder secondCopy([&] {
    app::TFolderLock second(folder.Path(), keys.path());
    return tryLock(second);
  });
  EXPECT_EQ(secondCopy.Answer, 'n');
  EXPECT_FALSE(folder.Exists(kLockName));
  EXPECT_EQ(QDir(keys.path()).entryList(QDir::Files).size(), 1);
  QFile::setPermissions(folder.Path(), QFileDevice::Permissions(0x7700));
}

// A lock file that is being made holds no content yet, but its maker holds it
// open: it is never taken for a stale one.
TEST(FolderLockPosix, AnEmptyLockFileThatAProcessHoldsIsKept) {
  apptest::TAppFolder folder;
  folder.Write(kLockName, "");
  QFile file(folder.File(kLockName));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
  file.close();
  THolder maker([&] {
    const int fd = ::open(QFile::encodeName(folder.File(kLockName)).constData(), O_RDWR);
    return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
  });
  ASSERT_EQ(maker.Answer, 'y');
  apptest::TFakeDialogs dialogs;
  EXPECT_EQ(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  EXPECT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_TRUE(folder.Exists(kLockName));
  EXPECT_EQ(folder.Read(kLockName), QByteArray());
}

}  // namespace
