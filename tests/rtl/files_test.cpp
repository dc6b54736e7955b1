/*
 * Tests the file helpers: name lookup in a folder regardless of letter case, the absolute path
 * shown in messages, atomic replacement of a file, whole-file reading with progress reports,
 * copying over a target with failures returned as text, removal of stale temporaries and creation
 * of nested folders. The tests work in the fixture's temporary folder FDir through Write, Path and
 * Entries. Failures the system cannot easily be made to produce are injected with a fault hook,
 * and each test puts back the previous hook. Expected messages are built from ShownPath and
 * SystemMessage.
 */
#include "rtl/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "FilesFixture.h"
#include "SystemErrors.h"
#include "qt_print.h"
#include "rtl/errors.h"

namespace {

using filestest::Files;
using namespace testerrors;

TEST_F(Files, ResolveIgnoresLetterCaseAndKeepsTheFilesSpelling) {
  const QString folder = FDir.path();
  Write("Chara.dfm", "c");
  Write("PARTY.dfm", "p");
  EXPECT_EQ(rtl::ResolveFileName(folder, "chara.dfm"), Path("Chara.dfm"));
  EXPECT_EQ(rtl::ResolveFileName(folder, "CHARA.DFM"), Path("Chara.dfm"));
  EXPECT_EQ(rtl::ResolveFileName(folder, "Party.dfm"), Path("PARTY.dfm"));
  // Nothing of that name: the system's own spelling.
  EXPECT_EQ(rtl::ResolveFileName(folder, "chara.ba1"), Path("chara.ba1"));
  // A trailing separator on the folder does not double the separator.
  EXPECT_EQ(rtl::ResolveFileName(folder + "/", "chara.ba1"), Path("chara.ba1"));
  // A missing folder is still joined with the name as it was given.
  EXPECT_EQ(rtl::ResolveFileName(Path("nowhere"), "Chara.dfm"), Path("nowhere") + "/Chara.dfm");
}

// The shown path is absolute, with ".." resolved and every separator replaced by the one given.
TEST(ShownPath, AbsoluteWithTheGivenSeparator) {
  const QString here = QDir::currentPath();
  const std::pair<QString, QString> cases[] = {
      {here + "/folder/Chara.dfm", QString(here).replace('/', '\\') + "\\folder\\Chara.dfm"},
      {"Party.dfm", QString(here).replace('/', '\\') + "\\Party.dfm"},
      {here + "/a/../Party.dfm", QString(here).replace('/', '\\') + "\\Party.dfm"},
  };
  for (const auto& [path, shown] : cases)
    EXPECT_EQ(rtl::ShownPath(path, u'\\'), shown) << path.toStdString();
  // By default the system's own separator.
  EXPECT_EQ(rtl::ShownPath(here + "/x.ini"), QDir::toNativeSeparators(here + "/x.ini"));
}

TEST_F(Files, WriteReplacesAtomicallyAndReadsBack) {
  const QString path = Write("Party.dfm", "old content that is longer");
  // A patterned body of 300000 bytes (i * 7 truncated to a char), so that any misplaced or lost
  // byte shows up.
  QByteArray bytes(300000, '\0');
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  rtl::WriteFileAtomically(path, bytes);
  EXPECT_TRUE(rtl::ReadWholeFile(path) == bytes);
  // A folder cannot be replaced by a file, so this raises the create error.
  EXPECT_THROW(rtl::WriteFileAtomically(FDir.path(), "x"), rtl::EFCreateError);
  rtl::WriteFileAtomically(Path("new.dfm"), "");
  EXPECT_EQ(rtl::ReadWholeFile(Path("new.dfm")), "");
  // No temporary file is left behind by either write.
  EXPECT_EQ(Entries(), (QStringList{"Party.dfm", "new.dfm"}));
}

TEST_F(Files, ReadReportsItsBytesInPiecesAndReadsFilesOfUnknownSize) {
  // Trace: 9 MiB read in pieces of 4 MiB reports 4194304, 8388608 and then 9437184, each with the
  // total size.
  QByteArray bytes(9 << 20, '\0');
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
  const QString path = Write("Party.dfm", bytes);
  std::vector<std::pair<qint64, qint64>> reports;
  EXPECT_TRUE(rtl::ReadWholeFile(path, [&](qint64 done, qint64 total) {
                reports.emplace_back(done, total);
              }) == bytes);
  const qint64 size = bytes.size();
  EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{
                         {4 << 20, size}, {8 << 20, size}, {size, size}}));
#ifdef Q_OS_LINUX
  // Reports its size as 0, yet has content.
  EXPECT_TRUE(rtl::ReadWholeFile("/proc/self/status").startsWith("Name:"));
#endif
}

struct CreateFailure {
  const char* what;
  const char* target;  // below the temporary folder, which holds a regular file "plain"
  int error;
};

// Combines the temporary-folder fixture with a table of targets that cannot be created.
class FilesCreateFailure : public Files, public testing::WithParamInterface<CreateFailure> {};

TEST_P(FilesCreateFailure, RaisesTheCreateErrorAndWritesNothing) {
  Write("plain", "untouched");
  const QString path = Path(GetParam().target);
  try {
    rtl::WriteFileAtomically(path, "data");
    ADD_FAILURE() << "no create error";
  } catch (const rtl::EFCreateError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("ファイル \"") + rtl::ShownPath(path) +
                               QStringLiteral("\" を作成できません。") +
                               SystemMessage(GetParam().error));
  }
  // Nothing was created, not even a temporary file, and the regular file is unchanged.
  EXPECT_EQ(Entries(), QStringList{"plain"});
  EXPECT_EQ(rtl::ReadWholeFile(Path("plain")), "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilesCreateFailure,
    testing::Values(CreateFailure{"missing folder", "none/Chara.dfm", kNoSuchFolder},
                    CreateFailure{"parent is a file", "plain/Chara.dfm", kNotAFolder}));

// The open error shows the path without quotes and puts a blank on each side of the system
// message, unlike the create error.
TEST_F(Files, ReadFailuresRaiseTheOpenError) {
  Write("plain", "x");
  struct Case {
    QString path;
    int error;
  };
  for (const Case& c :
       {Case{Path("missing.dfm"), kNoSuchFile}, Case{Path("plain/x"), kNotAFolder}}) {
    try {
      rtl::ReadWholeFile(c.path);
      ADD_FAILURE() << "no open error";
    } catch (const rtl::EFOpenError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("ファイル ") + rtl::ShownPath(c.path) +
                                 QStringLiteral(" は開けません。 ") + SystemMessage(c.error) +
                                 QStringLiteral(" "));
    }
  }
  // A folder cannot be read as a file.
  EXPECT_THROW(rtl::ReadWholeFile(FDir.path()), rtl::EFOpenError);
}

TEST_F(Files, CopyOverwritesAndReportsFailureWithoutThrowing) {
  Write("chara.ba1", "previous");
  Write("Chara.dfm", "current");
  // An empty string means the copy succeeded; it overwrites an existing target and also creates a
  // new one.
  EXPECT_EQ(QString(), rtl::CopyFileOverwrite(Path("Chara.dfm"), Path("chara.ba1")));
  EXPECT_EQ(rtl::ReadWholeFile(Path("chara.ba1")), "current");
  EXPECT_EQ(QString(), rtl::CopyFileOverwrite(Path("Chara.dfm"), Path("chara.ba2")));
  EXPECT_EQ(rtl::ReadWholeFile(Path("chara.ba2")), "current");

  // A failed copy leaves the previous target intact.
  EXPECT_NE(QString(), rtl::CopyFileOverwrite(Path("missing"), Path("chara.ba1")));
  EXPECT_EQ(rtl::ReadWholeFile(Path("chara.ba1")), "current");
  EXPECT_NE(QString(), rtl::CopyFileOverwrite(Path("Chara.dfm"), Path("none/chara.ba1")));
  EXPECT_NE(QString(),
            rtl::CopyFileOverwrite(FDir.path(), Path("chara.ba1")));  // a folder is no file
  EXPECT_EQ(rtl::ReadWholeFile(Path("chara.ba1")), "current");
  // A file system without second names copies the bytes; larger than one piece of the
  // fallback copy through user space.
  const QByteArray big(3 << 20, 'b');
  Write("big", big);
  // Failing the Link step forces the byte copy; the previous hook is put back right after.
  const rtl::FileFaultHook previous = rtl::SetFileFaultHook(
      [](rtl::FileStep step, const QString&) { return step == rtl::FileStep::Link; });
  EXPECT_EQ(QString(), rtl::CopyFileOverwrite(Path("big"), Path("chara.ba1")));
  rtl::SetFileFaultHook(previous);
  EXPECT_TRUE(rtl::ReadWholeFile(Path("chara.ba1")) == big);
  // A copy never shares a later write of its source.
  rtl::WriteFileAtomically(Path("Chara.dfm"), "rewritten");
  EXPECT_EQ(rtl::ReadWholeFile(Path("chara.ba2")), "current");
  // Removed so that only the files under test remain for the listing.
  QFile::remove(Path("big"));
  EXPECT_EQ(Entries(), (QStringList{"Chara.dfm", "chara.ba1", "chara.ba2"}));
}

TEST_F(Files, ReadOnlyTargetIsRefusedWithTheCreateErrorByWriteAndCopy) {
  const QString path = Write("Party.dfm", "protected");
  Write("source", "new");
  // Read-only for everyone, so neither a write nor a copy may replace the file.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  try {
    rtl::WriteFileAtomically(path, "replaced");
    ADD_FAILURE() << "no create error";
  } catch (const rtl::EFCreateError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("ファイル \"") + rtl::ShownPath(path) +
                               QStringLiteral("\" を作成できません。") +
                               SystemMessage(kAccessDenied));
  }
  // The copy refuses the target as well, without raising.
  EXPECT_NE(QString(), rtl::CopyFileOverwrite(Path("source"), path));
  EXPECT_EQ(rtl::ReadWholeFile(path), "protected");
  EXPECT_EQ(Entries(), (QStringList{"Party.dfm", "source"}));
}

TEST_F(Files, EveryInjectedStepFailureKeepsTheTargetAndLeavesNoTemporaryFile) {
  const QString target = Write("Chara.dfm", "old");
  Write("source", "copied");
  // Trace: the copy is the only one of the two that survives a failing Write step, and the write
  // is the only one that survives a failing Copy step; Sync and Rename failures stop both. The
  // hook also checks that every step concerns the target.
  for (rtl::FileStep failing :
       {rtl::FileStep::Write, rtl::FileStep::Sync, rtl::FileStep::Rename, rtl::FileStep::Copy}) {
    const rtl::FileFaultHook previous =
        rtl::SetFileFaultHook([&](rtl::FileStep step, const QString& path) {
          EXPECT_EQ(path, target);
          return step == failing;
        });
    const bool copied = rtl::CopyFileOverwrite(Path("source"), target).isEmpty();
    bool written = true;
    try {
      rtl::WriteFileAtomically(target, "written");
    } catch (const rtl::EWriteError& e) {
      written = false;
      EXPECT_EQ(e.Message(), QStringLiteral("ストリームへの書き込みエラー: ") +
                                 SystemMessage(rtl::native::IoError()));
    }
    rtl::SetFileFaultHook(previous);
    EXPECT_EQ(copied, failing == rtl::FileStep::Write);
    EXPECT_EQ(written, failing == rtl::FileStep::Copy);
    // Whichever call last succeeded decides the content; if both failed, the old content remains.
    EXPECT_EQ(rtl::ReadWholeFile(target), written ? "written" : copied ? "copied" : "old");
    EXPECT_EQ(Entries(), (QStringList{"Chara.dfm", "source"}));
    // Restores the old content so that each failing step starts from the same state.
    Write("Chara.dfm", "old");
  }
}

TEST_F(Files, StaleTemporariesOfAFileAreRemovedAndNothingElse) {
  const QString target = Write("Party.dfm", "database");
  // Only the names with suffixes "1x9z" and "0" after ".tmp" go. A bare ".tmp", the suffix "X1",
  // the base name in other letters, a further extension and another base name all stay.
  for (const char* name :
       {"Party.dfm.tmp1x9z", "Party.dfm.tmp0", "Party.dfm.tmp", "Party.dfm.tmpX1",
        "party.dfm.tmp12", "Party.dfm.tmp12.keep", "Party.bak.tmp12"})
    Write(name, "x");
  rtl::RemoveStaleTemporaries(target);
  EXPECT_EQ(Entries(), (QStringList{"Party.bak.tmp12", "Party.dfm", "Party.dfm.tmp",
                                    "Party.dfm.tmp12.keep", "Party.dfm.tmpX1", "party.dfm.tmp12"}));
}

TEST_F(Files, ForceDirectoriesMakesEveryMissingLevel) {
  const QString nested = Path("a/b/c");
  rtl::ForceDirectories(nested);
  EXPECT_TRUE(QDir(nested).exists());
  rtl::ForceDirectories(nested);  // already there
  Write("plain", "x");
  // A regular file in the way raises the create error, and nothing is created under it.
  EXPECT_THROW(rtl::ForceDirectories(Path("plain/sub")), rtl::EFCreateError);
  EXPECT_FALSE(QFileInfo::exists(Path("plain/sub")));
}

}  // namespace
