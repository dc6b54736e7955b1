// Private profile files: reads and writes that leave every other line alone.
#include "rtl/inifile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "rtl/errors.h"
#include "rtl/files.h"

namespace {

// One write scenario: the file bytes before the write, the section, key and value written, and the
// exact bytes expected after it. The label becomes the test name.
struct WriteCase {
  const char* label;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

// These rows set the write rules. Names match regardless of letter case, but the file keeps its
// own spelling, and a rewritten line loses the spaces around "=". A missing key goes after the
// section's last non-blank line, before any blank line that precedes the next header. A missing
// section is appended at the end of the file. Only the first of two equal sections changes. A file
// that uses bare line feeds keeps them, and a missing final break is added as CR LF.
const WriteCase kWrites[] = {
    {"empty file gets the section", "", "Ap", "k", "1", "[Ap]\r\nk=1\r\n"},
    {"value replaced where it stands", "[Ap]\r\na=1\r\nk=2\r\nz=3\r\n", "Ap", "k", "9",
     "[Ap]\r\na=1\r\nk=9\r\nz=3\r\n"},
    {"names ignore letter case, the file keeps its spelling", "[aP]\r\nKEY = old \r\n", "Ap", "key",
     "-5", "[aP]\r\nKEY=-5\r\n"},
    {"missing key after the last line of its section", "[Ap]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", "Ap",
     "k", "7", "[Ap]\r\na=1\r\nk=7\r\n\r\n[B]\r\nb=2\r\n"},
    {"missing key in the last section", "[A]\r\na=1\r\n[Ap]\r\nx=0\r\n", "Ap", "k", "7",
     "[A]\r\na=1\r\n[Ap]\r\nx=0\r\nk=7\r\n"},
    {"missing section at the end", "; note\r\n[Other]\r\nk=1\r\n", "Ap", "k", "2",
     "; note\r\n[Other]\r\nk=1\r\n[Ap]\r\nk=2\r\n"},
    {"same key in another section untouched", "[Other]\r\nk=1\r\n[Ap]\r\nk=2\r\n", "Ap", "k", "3",
     "[Other]\r\nk=1\r\n[Ap]\r\nk=3\r\n"},
    {"first of two equal sections", "[Ap]\r\nk=1\r\n[AP]\r\nk=2\r\n", "ap", "K", "5",
     "[Ap]\r\nk=5\r\n[AP]\r\nk=2\r\n"},
    {"line feeds stay line feeds", "[Ap]\na=1\n", "Ap", "k", "2", "[Ap]\na=1\nk=2\n"},
    {"last line without a break", "[Ap]\r\na=1", "Ap", "k", "2", "[Ap]\r\na=1\r\nk=2\r\n"},
    {"header without a break", "[Ap]", "Ap", "k", "2", "[Ap]\r\nk=2\r\n"},
    {"a byte-order mark after the first line is text", "[Ap]\r\n\xEF\xBB\xBF[B]=1\r\nk=0\r\n", "Ap",
     "k", "2", "[Ap]\r\n\xEF\xBB\xBF[B]=1\r\nk=2\r\n"},
    {"other bytes untouched", "x \xff\xfe junk\r\n[Ap]\r\n  odd line\r\n", "Ap", "k", "1",
     "x \xff\xfe junk\r\n[Ap]\r\n  odd line\r\nk=1\r\n"},
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyItsLine) {
  const WriteCase& c = GetParam();
  // A second check reads each value back from the expected result with the same names, so every
  // write round-trips.
  EXPECT_EQ(rtl::WithProfileValue(c.before, c.section, c.key, c.value), QByteArray(c.after));
  EXPECT_EQ(rtl::ProfileValue(c.after, c.section, c.key), QString::fromLatin1(c.value));
}

// Turns each label into a valid test name by replacing every character that is not a letter or
// digit with '_'. The cast to unsigned char keeps std::isalnum defined for bytes above 0x7F.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, ::testing::ValuesIn(kWrites), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.label; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

TEST(ProfileRead, AbsentSectionKeyOrFileGiveTheEmptyText) {
  // The first k=outside sits before any header and so belongs to no section. The value " v " is
  // trimmed to "v", and a line without "=" gives no value.
  const QByteArray content = "k=outside\r\n[Ap]\r\nk = v \r\nnovalue\r\n[B]\r\nj=2\r\n";
  EXPECT_EQ(rtl::ProfileValue(content, "Ap", "k"), QStringLiteral("v"));
  EXPECT_EQ(rtl::ProfileValue(content, "Ap", "j"), QString());
  EXPECT_EQ(rtl::ProfileValue(content, "Ap", "novalue"), QString());
  EXPECT_EQ(rtl::ProfileValue(content, "C", "k"), QString());
  // A byte-order mark at the very start of the content is skipped, while a mark later in the file
  // counts as ordinary text (see kWrites).
  EXPECT_EQ(rtl::ProfileValue("\xEF\xBB\xBF[Ap]\r\nk=1\r\n", "Ap", "k"), QStringLiteral("1"));
  // A file that cannot be read gives the empty text rather than an exception.
  EXPECT_EQ(rtl::ReadProfileString(QStringLiteral("/nonexistent/x.ini"), "Ap", "k"), QString());
}

TEST(ProfileFile, CreatesThenUpdatesTheFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath("s.ini");
  // The first write creates the file. The third write replaces a=1 in place, so a stays ahead of
  // b.
  rtl::WriteProfileString(name, "Ap", "a", "1");
  rtl::WriteProfileString(name, "Ap", "b", "2");
  rtl::WriteProfileString(name, "Ap", "a", "3");
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[Ap]\r\na=3\r\nb=2\r\n"));
  // Reading is also case-insensitive for both section and key names.
  EXPECT_EQ(rtl::ReadProfileString(name, "AP", "B"), QStringLiteral("2"));
}

// Two failing writes: the folder does not exist, and the path is an existing directory. Both throw
// EIniFileError.
TEST(ProfileFile, WriteErrorNamesTheFileAndLeavesItAsItWas) {
  QTemporaryDir dir;
  const QString missingFolder = dir.filePath("missing/s.ini");
  try {
    rtl::WriteProfileString(missingFolder, "Ap", "a", "1");
    FAIL() << "no error";
  } catch (const rtl::EIniFileError& e) {
    // The expected message is the shown form of the path followed by a fixed text.
    EXPECT_EQ(e.Message(), rtl::ShownPath(missingFolder) + QStringLiteral(" に書き込めません"));
  }
  // The failed write must not leave a file at the target path.
  EXPECT_FALSE(QFile::exists(missingFolder));
  const QString folderNamedLikeTheFile = dir.filePath("d.ini");
  ASSERT_TRUE(QDir().mkdir(folderNamedLikeTheFile));
  EXPECT_THROW(rtl::WriteProfileString(folderNamedLikeTheFile, "Ap", "a", "1"), rtl::EIniFileError);
}

}  // namespace
