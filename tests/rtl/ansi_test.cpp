#include "rtl/ansi.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace {

// Characters of code page 932 that both systems' converters must agree on: the same bytes
// give the same text, and the text gives the same bytes, on Linux and on Windows.
struct AnsiCase {
  const char* what;
  QByteArray bytes;
  const char16_t* text;
  QByteArray encoded;  // the bytes the text is written as (the canonical code of duplicates)
  friend void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.what; }
};

class Ansi : public testing::TestWithParam<AnsiCase> {};

TEST_P(Ansi, DecodesAndEncodesAsCodePage932) {
  const AnsiCase& c = GetParam();
  EXPECT_EQ(rtl::DecodeAnsi(c.bytes), QString::fromUtf16(c.text)) << c.what;
  EXPECT_EQ(rtl::EncodeAnsi(QString::fromUtf16(c.text)), c.encoded) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ansi,
    testing::Values(AnsiCase{"empty", "", u"", ""},
                    AnsiCase{"ASCII, backslash and tilde stay", "a\\b~c", u"a\\b~c", "a\\b~c"},
                    AnsiCase{"hiragana", "\x82\xA0\x82\xF1", u"あん", "\x82\xA0\x82\xF1"},
                    AnsiCase{"first and last kanji of level 2", "\x88\x9F\xEA\xA4", u"亜熙",
                             "\x88\x9F\xEA\xA4"},
                    AnsiCase{"half-width katakana", "\xB1\xDF", u"ｱﾟ", "\xB1\xDF"},
                    AnsiCase{"wave dash is the full-width tilde", "\x81\x60", u"～", "\x81\x60"},
                    AnsiCase{"minus is the full-width hyphen-minus", "\x81\x7C", u"－", "\x81\x7C"},
                    AnsiCase{"dash is the horizontal bar", "\x81\x5C", u"―", "\x81\x5C"},
                    AnsiCase{"not sign is the full-width one", "\x81\xCA", u"￢", "\x81\xCA"},
                    AnsiCase{"NEC row 13", "\x87\x54\x87\x8A", u"Ⅰ㈱", "\x87\x54\x87\x8A"},
                    AnsiCase{"NEC duplicate of JIS", "\x87\x90", u"≒", "\x81\xE0"},
                    AnsiCase{"IBM extension", "\xFA\x40\xFA\x5C", u"ⅰ纊", "\xFA\x40\xFA\x5C"},
                    AnsiCase{"NEC-selected IBM extension", "\xED\x40", u"纊", "\xFA\x5C"},
                    AnsiCase{"user-defined area", "\xF0\x40", u"\uE000", "\xF0\x40"},
                    AnsiCase{"mixed with line breaks", "\x96\xA2\x93\x6F\x98\x5E\r\nx",
                             u"未登録\r\nx", "\x96\xA2\x93\x6F\x98\x5E\r\nx"}));

}  // namespace
