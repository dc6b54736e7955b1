// A copy that died holding the folder does not block the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppTestSupport.h"
#include "app/lifecycle/FolderLock.h"

namespace {

TEST(FolderLockPosix, AnotherProcessHoldsTheFolderUntilItDies) {
  apptest::TAppFolder folder;
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    app::TFolderLock lock(folder.Path());
    const char ok = lock.TryLock() ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    char byte;
    if (read(release[0], &byte, 1) < 0) _exit(2);
    _exit(0);  // dies holding the lock: no unlock, the file stays
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  apptest::TFakeDialogs dialogs;
  EXPECT_EQ(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  EXPECT_EQ(dialogs.Messages.size(), 1u);

  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(folder.Exists(QString::fromLatin1(app::TFolderLock::kFileName)));
  EXPECT_NE(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  EXPECT_EQ(dialogs.Messages.size(), 1u);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

}  // namespace
