// One copy of the window per data folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLockFile>

#include "AppTestSupport.h"
#include "app/lifecycle/FolderLock.h"

namespace {

using apptest::TAppFolder;
using apptest::TFakeDialogs;

const QString kLockName = QString::fromLatin1(app::TFolderLock::kFileName);

// A lock file as a copy of the program writes it, recorded under the computer name.
QByteArray LockRecordedOn(const QString& computer) {
  QTemporaryDir dir;
  QByteArray bytes;
  {
    QLockFile lock(dir.filePath(QStringLiteral("x.lock")));
    EXPECT_TRUE(lock.tryLock(0));
    QFile file(dir.filePath(QStringLiteral("x.lock")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    bytes = file.readAll();
  }
  QList<QByteArray> lines = bytes.split('\n');
  EXPECT_GE(lines.size(), 3);
  lines[0] = "99999999";  // a process no longer known here
  lines[2] = computer.toUtf8();
  // The toolkit also records the machine's identity, which is another computer's as well.
  if (lines.size() > 3 && !lines[3].isEmpty()) lines[3] = "0123456789abcdef0123456789abcdef";
  return lines.join('\n');
}

// Makes the file look as if it were written an hour ago: nobody is writing it now.
void MakeOld(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
}

struct BadLockCase {
  const char* label;
  enum { Empty, OtherText, EmptyFolder, DanglingLink } kind;
};

class BadLockFile : public ::testing::TestWithParam<BadLockCase> {};

// No copy of the program wrote it, and no process holds it: it never locks the folder.
TEST_P(BadLockFile, IsTakenOverWithoutAQuestion) {
  TAppFolder folder;
  const QString path = folder.File(kLockName);
  switch (GetParam().kind) {
    case BadLockCase::Empty:
      folder.Write(kLockName, "");
      MakeOld(path);
      break;
    case BadLockCase::OtherText:
      folder.Write(kLockName, "locked by the sync client\n");
      MakeOld(path);
      break;
    case BadLockCase::EmptyFolder:
      ASSERT_TRUE(QDir(folder.Path()).mkdir(kLockName));
      break;
    case BadLockCase::DanglingLink:
      ASSERT_TRUE(QFile::link(folder.File(QStringLiteral("gone")), path));
      break;
  }
  TFakeDialogs dialogs;
  const std::unique_ptr<app::TFolderLock> lock = app::LockDataFolder(folder.Path(), dialogs);
  EXPECT_NE(lock, nullptr);
  EXPECT_TRUE(dialogs.Messages.empty());
  EXPECT_TRUE(dialogs.Confirmations.empty());
  // Now a lock of this process: a second copy is refused.
  QLockFile probe(path);
  qint64 pid = 0;
  QString host, application;
  ASSERT_TRUE(probe.getLockInfo(&pid, &host, &application));
  EXPECT_EQ(pid, QCoreApplication::applicationPid());
  EXPECT_EQ(app::LockDataFolder(folder.Path(), dialogs), nullptr);
}

const BadLockCase kBadLocks[] = {
    {"empty", BadLockCase::Empty},
    {"other_text", BadLockCase::OtherText},
    {"empty_folder", BadLockCase::EmptyFolder},
    {"dangling_link", BadLockCase::DanglingLink},
};
INSTANTIATE_TEST_SUITE_P(Kinds, BadLockFile, ::testing::ValuesIn(kBadLocks), apptest::LabelName());

TEST(FolderLock, AFolderWithContentWhereTheLockGoesIsKeptAndNamed) {
  TAppFolder folder;
  ASSERT_TRUE(QDir(folder.Path()).mkdir(kLockName));
  folder.Write(kLockName + QStringLiteral("/notes.txt"), "the player's notes");
  TFakeDialogs dialogs;
  EXPECT_EQ(app::LockDataFolder(folder.Path(), dialogs), nullptr);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_TRUE(dialogs.Messages[0].contains(QDir::toNativeSeparators(folder.File(kLockName))));
  EXPECT_EQ(folder.Read(kLockName + QStringLiteral("/notes.txt")), "the player's notes");
}

// A lock of another computer: after a rename, or a folder copied from another PC.
TEST(FolderLock, ALockOfAnotherComputerAsksThePlayerNamingItAndTheFile) {
  for (const bool takeOver : {false, true}) {
    SCOPED_TRACE(takeOver);
    TAppFolder folder;
    const QByteArray other = LockRecordedOn(QStringLiteral("OLD-DESKTOP"));
    folder.Write(kLockName, other);
    TFakeDialogs dialogs;
    dialogs.ConfirmAnswer = takeOver;
    const std::unique_ptr<app::TFolderLock> lock = app::LockDataFolder(folder.Path(), dialogs);
    ASSERT_EQ(dialogs.Confirmations.size(), 1u);
    EXPECT_TRUE(dialogs.Confirmations[0].contains(QStringLiteral("OLD-DESKTOP")));
    EXPECT_TRUE(
        dialogs.Confirmations[0].contains(QDir::toNativeSeparators(folder.File(kLockName))));
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(lock != nullptr, takeOver);
    if (takeOver)
      EXPECT_NE(folder.Read(kLockName), other);
    else
      EXPECT_EQ(folder.Read(kLockName), other);  // declined: nothing touched
  }
}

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
  EXPECT_TRUE(dialogs.Messages[0].contains(
      QDir::toNativeSeparators(folder.File(QString::fromLatin1(app::TFolderLock::kFileName)))));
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
