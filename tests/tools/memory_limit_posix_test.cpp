// Builds that run out of memory for real: a forked child limits its address
// space (RLIMIT_AS) below what the records of a CSV file need and runs the
// battle import as the window does. It must end in the build's message with
// the battle book as it was, never in a crash.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "records/Book.h"
#include "rtl/datamodule.h"
#include "tools/CsvBuilds.h"

namespace {

// The process's address space now, in bytes.
rlim_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// Runs check in a forked child whose address space may grow by headroom bytes
// more; the child's exit code, or -1 when it died of a signal.
template <class Check>
int InLimitedChild(rlim_t headroom, Check check) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{AddressSpace() + headroom, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
    _exit(check());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MemoryLimit, ABattleImportOutOfMemoryEndsInItsMessageWithTheBookAsItWas) {
  QTemporaryDir folder;
  const QString path = folder.filePath("battle.csv");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 300000; ++i)
      file.write(QStringLiteral("x,A%1,B,C,D,E,remark %1\r\n").arg(i).toUtf8());
  }
  rtl::TDataModule container(nullptr);
  auto* book = new records::TBook(&container);
  book->SetName("Book_ID2");
  auto* kept = new records::TRefItem(&container);
  book->Add(kept);
  kept->AddDocument("party", "K,L,M,N,O");
  // The file's text fits in the headroom, its 300,000 records do not.
  const int code = InLimitedChild(64 << 20, [&] {
    int logged = 0;
    try {
      tools::WithinMemory("battle.csv", [&] {
        rtl::TCsvLines lines(rtl::ReadTextFile(path));
        const auto built = tools::BuildBattleDatabase(lines, [&](const QString&) { ++logged; });
        tools::ReplaceBook(container, *built, "Book_ID2");
      });
      return 1;  // the limit was not reached
    } catch (const rtl::EOutOfMemory& e) {
      if (e.Message() != tools::OutOfMemoryMessage("battle.csv")) return 2;
    }
    // Each formation is logged as its line is taken: those before the limit.
    if (logged == 0 || logged >= 300000) return 3;
    if (container.FindComponent("Book_ID2") != book) return 5;
    return book->Items()->Count() == 1 && book->Items()->Items(0) == kept ? 0 : 4;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
