// What only a POSIX system can show: names that differ only in letter case side by side,
// a file size limit that makes the disk refuse a write, and the permission bits that a
// replaced file keeps.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include "FilesFixture.h"
#include "SystemErrors.h"
#include "qt_print.h"
#include "rtl/errors.h"
#include "rtl/files.h"

namespace {

using testerrors::SystemMessage;

class PosixFiles : public filestest::Files {};

TEST_F(PosixFiles, ResolvePrefersTheExactNameAmongSpellings) {
  const QString folder = FDir.path();
  Write("party.dfm", "p1");
  Write("Party.dfm", "p2");
  EXPECT_EQ(rtl::ResolveFileName(folder, "party.dfm"), Path("party.dfm"));
  EXPECT_EQ(rtl::ResolveFileName(folder, "Party.dfm"), Path("Party.dfm"));
  EXPECT_TRUE(QStringList({Path("party.dfm"), Path("Party.dfm")})
                  .contains(rtl::ResolveFileName(folder, "PARTY.DFM")));
}

// Lowers the file size limit for the process, so that the disk refuses a write.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit lowered = FOld;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }

 private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
};

TEST_F(PosixFiles, RefusedWriteRaisesTheWriteErrorAndKeepsTheTarget) {
  const QString path = Write("Chara.dfm", "the previous database");
  const QByteArray big(1 << 20, 'x');
  try {
    FileSizeLimit limit(64 * 1024);
    rtl::WriteFileAtomically(path, big);
    ADD_FAILURE() << "no write error";
  } catch (const rtl::EWriteError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("ストリームへの書き込みエラー: ") + SystemMessage(EFBIG));
  }
  EXPECT_EQ(rtl::ReadWholeFile(path), "the previous database");
  EXPECT_EQ(Entries(), QStringList{"Chara.dfm"});
}

TEST_F(PosixFiles, ReplacedFileKeepsItsPermissions) {
  const QString path = Write("Party.dfm", "old");
  const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  QFile::setPermissions(path, mode);
  rtl::WriteFileAtomically(path, "new");
  EXPECT_EQ(rtl::ReadWholeFile(path), "new");
  EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), mode);
}

}  // namespace
