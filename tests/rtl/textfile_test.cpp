/*
 * Tests text decoding and line reading. DecodeText follows a UTF-16 or UTF-8 byte-order mark.
 * Without a mark, it reads the bytes as UTF-8 only when they are strictly valid and contain a
 * sequence of three or more bytes, and otherwise uses code page 932. That is why rows whose only
 * multi-byte sequences are two bytes long come out as half-width katakana. ReadTextFileLines and
 * ReadCsvFile apply the same decoding to files, and TTextLines and TCsvLines give the same lines
 * and fields one at a time.
 */
#include "rtl/textfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SystemErrors.h"
#include "qt_print.h"
#include "rtl/ansi.h"
#include "rtl/errors.h"
#include "rtl/files.h"

namespace {

// The expected text is a UTF-16 literal, so the expectation does not depend on how the source file
// is encoded.
struct DecodeCase {
  const char* what;
  QByteArray bytes;
  const char16_t* text;
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }
};

class DecodeText : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeText, MarkUtf8OrCodePage932) {
  EXPECT_EQ(rtl::DecodeText(GetParam().bytes), QString::fromUtf16(GetParam().text))
      << GetParam().what;
}

// The UTF-16 rows pass an explicit length because they contain zero bytes, where a QByteArray
// built from a C string would stop.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeText,
    testing::Values(
        DecodeCase{"empty", "", u""}, DecodeCase{"UTF-8 mark only", "\xEF\xBB\xBF", u""},
        DecodeCase{"UTF-8 mark", "\xEF\xBB\xBF\xE3\x81\x82,a", u"あ,a"},
        DecodeCase{"UTF-16LE mark", QByteArray("\xFF\xFE\x42\x30\x2C\x00", 6), u"あ,"},
        DecodeCase{"UTF-16BE mark", QByteArray("\xFE\xFF\x30\x42\x00\x2C", 6), u"あ,"},
        DecodeCase{"ASCII", "a\\b~c", u"a\\b~c"},
        DecodeCase{"UTF-8 without mark", "\xE6\x9C\xAA\xE7\x99\xBB\xE9\x8C\xB2", u"未登録"},
        DecodeCase{"four-byte UTF-8", "\xF0\x9F\x98\x80", u"\U0001F600"},
        DecodeCase{"hiragana", "\x82\xA0\x82\xA2", u"あい"},
        DecodeCase{"0x5C stays a backslash", "\x82\xA0\x5C\x7E", u"あ\\~"},
        DecodeCase{"trail byte 0x5C", "\x95\x5C\x8E\xA6", u"表示"},
        DecodeCase{"half-width katakana", "\xB1\xB2", u"ｱｲ"},
        DecodeCase{"ASCII then code page", "A\x82\xA0", u"Aあ"},
        DecodeCase{"wave dash and minus as on Windows", "\x81\x60\x81\x7C", u"～－"},
        DecodeCase{"NEC special", "\x87\x40", u"①"}, DecodeCase{"IBM extension", "\xFA\x40", u"ⅰ"},
        DecodeCase{"NEC-selected IBM extension", "\xED\x40", u"纊"},
        DecodeCase{"overlong UTF-8 is not UTF-8", "\xC0\xAF", u"ﾀｯ"},
        DecodeCase{"katakana pair that is valid UTF-8", "\xC3\xBD", u"ﾃｽ"},
        DecodeCase{"two-byte UTF-8 only", "caf\xC3\xA9,\xDE\xB0", u"cafﾃｩ,ﾞｰ"},
        DecodeCase{"two-byte and three-byte UTF-8", "\xC3\xA9\xE3\x81\x82", u"éあ"}));

// Byte runs that a lenient UTF-8 reader would take: the text goes to the code page instead.
TEST(DecodeTextChoice, MalformedUtf8IsReadInTheCodePage) {
  // Each run begins with a valid three-byte sequence, so only the malformed tail can send it to
  // the code page.
  for (const QByteArray& bytes : {QByteArray("\xE3\x81\x82\xED\xA0\x80"),      // surrogate
                                  QByteArray("\xE3\x81\x82\xF4\x90\x80\x80"),  // above U+10FFFF
                                  QByteArray("\xE3\x81\x82\xE3\x81"),          // cut short
                                  QByteArray("\xE3\x81\x82\x80")}) {           // stray continuation
    const QString text = rtl::DecodeText(bytes);
    EXPECT_EQ(text, rtl::DecodeAnsi(bytes)) << bytes.toHex(' ').toStdString();
    EXPECT_FALSE(text.startsWith(u'あ')) << bytes.toHex(' ').toStdString();
  }
}

class TextFiles : public testing::Test {
 protected:
  // Writes raw bytes into the fixture's temporary folder and returns the path. The QFile closes
  // when it goes out of scope, before the path is read.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = FDir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir FDir;
};

TEST_F(TextFiles, LinesOfEveryEncodingAgree) {
  const std::vector<QString> want = {"あ,い", "", "う", "表"};
  // The same four lines, broken by CR LF, a lone CR and a lone LF, and ended by CR LF.
  const QByteArray cp932 = "\x82\xA0,\x82\xA2\r\n\r\x82\xA4\n\x95\x5C\r\n";
  const QByteArray utf8 = QString::fromUtf16(u"あ,い\r\n\rう\n表\r\n").toUtf8();
  QByteArray utf16le("\xFF\xFE", 2);
  // Builds UTF-16LE by hand (low byte, then high byte) after the mark, and leaves out the final
  // break. The result must still match.
  for (QChar c : QString::fromUtf16(u"あ,い\r\n\rう\n表")) {
    utf16le += static_cast<char>(c.unicode() & 0xFF);
    utf16le += static_cast<char>(c.unicode() >> 8);
  }
  EXPECT_EQ(rtl::ReadTextFileLines(Write("cp932.csv", cp932)), want);
  EXPECT_EQ(rtl::ReadTextFileLines(Write("bom.csv", "\xEF\xBB\xBF" + utf8)), want);
  EXPECT_EQ(rtl::ReadTextFileLines(Write("plain.csv", utf8)), want);
  EXPECT_EQ(rtl::ReadTextFileLines(Write("utf16.csv", utf16le)), want);
  // An empty file gives no lines, not one empty line.
  EXPECT_TRUE(rtl::ReadTextFileLines(Write("empty.csv", "")).empty());
}

TEST_F(TextFiles, CsvLinesAreSplitStrictly) {
  // The quoted field keeps its comma, and the space before a comma is kept. The empty line gives
  // an empty field list, and the trailing comma on "x," gives an empty last field.
  const QString path = Write("chara.csv", "g1,g2 ,\"g,3\",\x96\xA2\x93\x6F\x98\x5E\r\n\r\nx,\n");
  const std::vector<QStringList> want = {{"g1", "g2 ", "g,3", "未登録"}, {}, {"x", ""}};
  EXPECT_EQ(rtl::ReadCsvFile(path), want);
}

TEST_F(TextFiles, MissingFileRaisesTheOpenError) {
  const QString path = FDir.filePath("missing.csv");
  try {
    rtl::ReadCsvFile(path);
    ADD_FAILURE() << "no open error";
  } catch (const rtl::EFOpenError& e) {
    // The expected message is fixed text around the shown path, followed by the system's
    // no-such-file text and one trailing space.
    EXPECT_EQ(e.Message(), QStringLiteral("ファイル ") + rtl::ShownPath(path) +
                               QStringLiteral(" は開けません。 ") +
                               testerrors::SystemMessage(testerrors::kNoSuchFile) +
                               QStringLiteral(" "));
  }
}

}  // namespace

namespace {

// The lines taken one at a time are those of the whole-text cut, and Count
// knows their number before any is taken.
TEST(TextLines, OneAtATimeAsTheWholeTextIsCut) {
  const QString texts[] = {"",       "a",           "a\r\n",      "a\r\nb",  "\r\n",
                           "\n\n",   "a\r\r\nb",    "a\rb\nc\r",  "\r",      "x,y\n\r\n,z",
                           "a\n\rb", "end\r\n\r\n", "\r\r\n\n\r", "one line"};
  for (const QString& text : texts) {
    rtl::TTextLines lines(text);
    // Count is called before any Next, so it must count the lines without consuming them.
    const qint64 count = lines.Count();
    std::vector<QString> taken;
    QString line;
    while (lines.Next(line)) taken.push_back(line);
    std::vector<QString> want;
    // The reference cut turns CR LF and then lone CR into LF and splits on LF.
    const QStringList parts = QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    for (const QString& part : parts) want.push_back(part);
    if (!want.empty() && want.back().isEmpty()) want.pop_back();  // no line after a final break
    EXPECT_EQ(taken, want) << text.toStdString();
    EXPECT_EQ(count, static_cast<qint64>(want.size())) << text.toStdString();
    // Next keeps returning false once the lines are used up.
    EXPECT_FALSE(lines.Next(line));
  }
}

TEST_F(TextFiles, CsvLinesOfAFileAreThoseOfTheWholeRead) {
  const QString path = Write("battle.csv", "\xEF\xBB\xBFx,A,\"B,C\",D\r\n\r\ny,\x82\xA0\n");
  rtl::TCsvLines lines(rtl::ReadTextFile(path));
  // The empty second line still counts as one of the 3 lines.
  EXPECT_EQ(lines.Count(), 3);
  std::vector<QStringList> taken;
  QStringList fields;
  while (lines.Next(fields)) taken.push_back(fields);
  // The one-at-a-time fields must match ReadCsvFile on the same file, so both reads decode and
  // split the file alike.
  EXPECT_EQ(taken, rtl::ReadCsvFile(path));
  EXPECT_EQ(taken.front(), (QStringList{"x", "A", "B,C", "D"}));
}

}  // namespace
