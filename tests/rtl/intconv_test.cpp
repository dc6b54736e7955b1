/*
 * Runs each text in the table through the three integer parsers and requires them to agree.
 * TryStrToInt reports success and writes its out-parameter only on success, StrToIntDef falls back
 * to its default, and StrToInt throws EConvertError with a message that quotes the text. The table
 * accepts leading spaces but not tabs or trailing spaces, one optional sign, and decimal digits or
 * hexadecimal digits after a "$", "x", "X", "0x" or "0X" prefix placed after the sign. The result
 * must fit in the signed 32-bit range.
 */
#include "rtl/intconv.h"

#include <gtest/gtest.h>

#include <optional>

#include "qt_print.h"
#include "rtl/errors.h"

namespace {

struct IntCase {
  const char* text;
  // An empty optional means the text must be rejected by all three forms.
  std::optional<qint32> value;  // none: not an integer
  friend void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class IntConversion : public testing::TestWithParam<IntCase> {};

TEST_P(IntConversion, AllThreeForms) {
  const QString text = QString::fromUtf8(GetParam().text);
  const std::optional<qint32> want = GetParam().value;
  // Sentinel value: if it is still there after a failed TryStrToInt, the output was not touched.
  constexpr qint32 kUntouched = 12345;
  qint32 value = kUntouched;
  EXPECT_EQ(rtl::TryStrToInt(text, value), want.has_value());
  EXPECT_EQ(value, want.value_or(kUntouched));
  EXPECT_EQ(rtl::StrToIntDef(text, -7), want.value_or(-7));
  if (want) {
    EXPECT_EQ(rtl::StrToInt(text), *want);
  } else {
    try {
      rtl::StrToInt(text);
      ADD_FAILURE() << "no conversion error";
    } catch (const rtl::EConvertError& e) {
      // The expected message is the input wrapped in single quotes, followed by a fixed text.
      EXPECT_EQ(e.Message(), "'" + text + QStringLiteral("' は整数値ではありません"));
    }
  }
}

// Written as a subtraction because the literal 2147483648 does not fit in int, so "-2147483648"
// would negate a wider type.
constexpr qint32 kMin = -2147483647 - 1;

// Worked rows: "$1F" is 31, "x1A" is 26, and "-$80000000" is the minimum. "$80000000" and
// "$FFFFFFFF" fit in 32 unsigned bits but exceed 2147483647, so they are rejected and not wrapped
// to negative numbers. The sign must come before the prefix ("$-1" fails), and full-width digits
// are rejected.
INSTANTIATE_TEST_SUITE_P(
    Table, IntConversion,
    testing::Values(IntCase{"0", 0}, IntCase{"123", 123}, IntCase{"   42", 42}, IntCase{"+7", 7},
                    IntCase{"-7", -7}, IntCase{"007", 7}, IntCase{"000000000000000000001", 1},
                    IntCase{"$1F", 31}, IntCase{"$ff", 255}, IntCase{"x1A", 26}, IntCase{"X1a", 26},
                    IntCase{"0x64", 100}, IntCase{"0X64", 100}, IntCase{"-$10", -16},
                    IntCase{"+0x10", 16}, IntCase{" -x7fffffff", -2147483647},
                    // The signed 32-bit range, for decimal and hexadecimal alike.
                    IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", kMin},
                    IntCase{"2147483648", {}}, IntCase{"-2147483649", {}},
                    IntCase{"4294967296", {}}, IntCase{"99999999999999999999", {}},
                    IntCase{"$7FFFFFFF", 2147483647}, IntCase{"-$80000000", kMin},
                    IntCase{"-0x80000000", kMin}, IntCase{"$80000000", {}},
                    IntCase{"$FFFFFFFF", {}}, IntCase{"-$80000001", {}}, IntCase{"$100000000", {}},
                    // Not integers.
                    IntCase{"", {}}, IntCase{" ", {}}, IntCase{"+", {}}, IntCase{"-", {}},
                    IntCase{"$", {}}, IntCase{"x", {}}, IntCase{"0x", {}}, IntCase{"-$", {}},
                    IntCase{"12 ", {}}, IntCase{"1 2", {}}, IntCase{"\t1", {}}, IntCase{"- 1", {}},
                    IntCase{"--1", {}}, IntCase{"+-1", {}}, IntCase{"1.0", {}}, IntCase{"1e3", {}},
                    IntCase{"12abc", {}}, IntCase{"$G", {}}, IntCase{"$-1", {}},
                    IntCase{"0x$1", {}}, IntCase{"0b1", {}}, IntCase{"１２", {}},
                    IntCase{"$ 1", {}}, IntCase{"1,000", {}}));

}  // namespace
