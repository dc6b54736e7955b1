// The first start of a portable folder: the demo data is copied in only when the
// folder holds none of the program's data files, and nothing is ever overwritten.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <map>

#include "CliTestSupport.h"
#include "app/FirstStart.h"

namespace {

using clitest::ReadFile;
using clitest::WriteFile;

// A portable folder whose "demo" is a copy of the demo data of the build.
class TPortable {
 public:
  TPortable() {
    QDirIterator it(clitest::DemoDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      WriteFile(Path(QStringLiteral("demo/") + QDir(clitest::DemoDir()).relativeFilePath(path)),
                ReadFile(path));
    }
  }
  QString Path(const QString& name) const { return FDir.path() + u'/' + name; }
  // True when the demo was copied in.
  bool Seed() const { return !app::SeedDemo(FDir.path()).isEmpty(); }
  // Every file outside "demo", with its bytes.
  std::map<QString, QByteArray> Files() const {
    std::map<QString, QByteArray> files;
    QDirIterator it(FDir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString name = QDir(FDir.path()).relativeFilePath(path);
      if (!name.startsWith(QStringLiteral("demo/"))) files[name] = ReadFile(path);
    }
    return files;
  }

 private:
  QTemporaryDir FDir;
};

// What a fresh folder receives.
std::map<QString, QByteArray> DemoFiles() {
  std::map<QString, QByteArray> files;
  for (const char* name : {"Chara.dfm", "Party.dfm", "chara.csv"})
    files[name] = ReadFile(clitest::DemoDir() + u'/' + QString::fromUtf8(name));
  QDir shots(clitest::DemoDir() + QStringLiteral("/screenshots"));
  for (const QString& name : shots.entryList(QDir::Files))
    files[QStringLiteral("screenshots/") + name] = ReadFile(shots.filePath(name));
  return files;
}

const QString kMarker = QStringLiteral(".demo-seeded");

struct SeedCase {
  const char* label;
  std::map<QString, QByteArray> existing;  // files in the folder before the first start
  bool seeded;
};

void PrintTo(const SeedCase& c, std::ostream* out) { *out << c.label; }

const SeedCase kSeedCases[] = {
    {"fresh_folder", {}, true},
    {"own_screenshot_of_a_demo_name", {{"screenshots/01_scale100.png", "mine"}}, true},
    {"character_database_in_other_letter_case", {{"chara.dfm", "my characters"}}, false},
    {"battle_database_only", {{"Party.dfm", "my battles"}}, false},
    {"character_list_only", {{"CHARA.CSV", "a,b,c,d"}}, false},
    {"settings_file_only", {{"VeldaProject1.ini", "[Ap]\r\nMainForm_left=3\r\n"}}, false},
    {"a_backup_only", {{"party.ba2", "old battles"}}, false},
    {"started_before", {{".demo-seeded", ""}}, false},
};

class SeedDemo : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SeedDemo, CopiesIntoAFreshFolderAndNeverOverwrites) {
  const SeedCase& c = GetParam();
  TPortable portable;
  for (const auto& [name, bytes] : c.existing) WriteFile(portable.Path(name), bytes);
  EXPECT_EQ(portable.Seed(), c.seeded);

  std::map<QString, QByteArray> expected = c.seeded ? DemoFiles() : std::map<QString, QByteArray>{};
  for (const auto& [name, bytes] : c.existing) expected[name] = bytes;  // kept as they were
  std::map<QString, QByteArray> files = portable.Files();
  EXPECT_TRUE(files.count(kMarker));
  if (!c.existing.count(kMarker)) files.erase(kMarker);
  EXPECT_EQ(files, expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, SeedDemo, ::testing::ValuesIn(kSeedCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SeedDemoAgain, SecondStartLeavesTheUsersChangesAlone) {
  TPortable portable;
  ASSERT_TRUE(portable.Seed());
  ASSERT_FALSE(portable.Files().empty());
  WriteFile(portable.Path("Chara.dfm"), "changed by the user");
  ASSERT_TRUE(QFile::remove(portable.Path("Party.dfm")));
  const std::map<QString, QByteArray> before = portable.Files();
  EXPECT_FALSE(portable.Seed());
  EXPECT_EQ(portable.Files(), before);
}

}  // namespace
