// One copy of the window per data folder.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/lifecycle/FolderLock.h"

namespace {

using apptest::TAppFolder;
using apptest::TFakeDialogs;

TEST(FolderLock, ASecondCopyIsToldAndTouchesNothing) {
  TAppFolder folder;
  folder.Write(QStringLiteral("Party.dfm"), "battles");
  TFakeDialogs dialogs;
  const std::unique_ptr<app::TFolderLock> first = app::LockDataFolder(folder.Path(), dialogs);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(dialogs.Messages.empty());
  const QStringList filesWhileHeld = folder.Files();
  const QByteArray lockBytes = folder.Read(QString::fromLatin1(app::TFolderLock::kFileName));

  EXPECT_EQ(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_TRUE(dialogs.Messages[0].contains(QDir::toNativeSeparators(folder.Path())));
  EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("すでに起動")));
  EXPECT_EQ(folder.Files(), filesWhileHeld);
  EXPECT_EQ(folder.Read(QString::fromLatin1(app::TFolderLock::kFileName)), lockBytes);
}

TEST(FolderLock, IsFreeAgainOnceTheFirstCopyEnds) {
  TAppFolder folder;
  TFakeDialogs dialogs;
  app::LockDataFolder(folder.Path(), dialogs).reset();
  EXPECT_NE(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  EXPECT_TRUE(dialogs.Messages.empty());
}

// A copy killed holding the folder, whose process number this process now
// has (as after a restart, and at once under Wine), leaves no lock behind.
TEST(FolderLock, ALockInThisProcessNumberHeldByNoOneIsTakenOver) {
  TAppFolder folder;
  const QString lockName = QString::fromLatin1(app::TFolderLock::kFileName);
  QByteArray leftBehind;
  {
    QLockFile earlier(QDir(folder.Path()).filePath(lockName));
    ASSERT_TRUE(earlier.tryLock(0));
    leftBehind = folder.Read(lockName);
  }
  folder.Write(lockName, leftBehind);
  TFakeDialogs dialogs;
  EXPECT_NE(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(FolderLock, OtherFoldersAreNotLocked) {
  TAppFolder a, b;
  TFakeDialogs dialogs;
  const auto lockA = app::LockDataFolder(a.Path(), dialogs);
  EXPECT_NE(app::LockDataFolder(b.Path(), dialogs), nullptr);
}

}  // namespace
