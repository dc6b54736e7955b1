/*
 * Checks rtl::FloatToStr against a table of long double values and the exact text each must give,
 * then checks the separator argument and rtl::UserDecimalSeparator. The table's expected texts
 * show the format rules: 15 significant digits with trailing zeros dropped, fixed notation for
 * decimal exponents -5 to 14 and E notation outside that range, negative zero printed as "0", and
 * NAN, INF and -INF for values that are not numbers. The locale test changes the process-wide
 * default QLocale and restores it before returning.
 */
#include "rtl/floatformat.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

#include "qt_print.h"

namespace {

// One table row. The value is long double so that rows can hold numbers beyond double's range,
// such as the long double maximum. PrintTo shows the expected text, which names the failing row.
struct FloatCase {
  long double value;
  const char* text;
  friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.text; }
};

class FloatFormat : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatFormat, GeneralFormat) {
  // After a failure the input is printed narrowed to double, which is only an approximation for
  // long double rows.
  EXPECT_EQ(rtl::FloatToStr(GetParam().value), GetParam().text)
      << static_cast<double>(GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FloatFormat,
    testing::Values(FloatCase{0.5, "0.5"}, FloatCase{1, "1"}, FloatCase{0.9876, "0.9876"},
                    FloatCase{1.0 / 3, "0.333333333333333"},
                    FloatCase{2.0 / 3, "0.666666666666667"},
                    FloatCase{1.0L / 3, "0.333333333333333"}, FloatCase{0.1 + 0.2, "0.3"},
                    FloatCase{std::trunc(static_cast<long double>(0.96) * 10000) / 10000, "0.9599"},
                    FloatCase{0, "0"}, FloatCase{-0.0, "0"}, FloatCase{-1.5, "-1.5"},
                    FloatCase{100, "100"}, FloatCase{70125, "70125"}, FloatCase{12.5, "12.5"},
                    // Fixed notation for decimal exponents -5 to 14.
                    FloatCase{123456789012345, "123456789012345"},
                    FloatCase{999999999999999.4, "999999999999999"}, FloatCase{1e15, "1E15"},
                    FloatCase{9999999999999999.0, "1E16"},
                    FloatCase{-1234567890123456789.0, "-1.23456789012346E18"},
                    FloatCase{0.00001, "0.00001"}, FloatCase{0.0000123, "0.0000123"},
                    FloatCase{9.9999999999999999e-6L, "0.00001"}, FloatCase{0.000001, "1E-6"},
                    FloatCase{1.5e-7, "1.5E-7"}, FloatCase{-2.5e-10, "-2.5E-10"},
                    FloatCase{1e100, "1E100"},
                    FloatCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
                    FloatCase{std::numeric_limits<long double>::max(), "1.18973149535723E4932"},
                    // Values that are not numbers.
                    FloatCase{std::numeric_limits<long double>::quiet_NaN(), "NAN"},
                    FloatCase{-std::numeric_limits<long double>::quiet_NaN(), "NAN"},
                    FloatCase{std::numeric_limits<long double>::infinity(), "INF"},
                    FloatCase{-std::numeric_limits<long double>::infinity(), "-INF"}));

// Only the decimal point is replaced. Integers such as "1" and "70125" contain none, and passing
// "." gives the same text as the default.
TEST(FloatFormat, TheDecimalSeparatorIsTheGivenOne) {
  const std::pair<long double, const char*> cases[] = {
      {0.9876, "0,9876"}, {1, "1"}, {-1.5, "-1,5"}, {1.5e-7, "1,5E-7"}, {70125, "70125"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(rtl::FloatToStr(value, QStringLiteral(",")), text) << text;
  EXPECT_EQ(rtl::FloatToStr(0.5L, QStringLiteral(".")), "0.5");
}

TEST(FloatFormat, TheUsersSeparatorFollowsTheLocale) {
  // Saves the current default so that later tests see the locale they started with.
  const QLocale before;
  for (const auto& [language, separator] :
       {std::pair{QLocale::German, ","}, std::pair{QLocale::Japanese, "."},
        std::pair{QLocale::French, ","}}) {
    // setDefault is process-wide, so UserDecimalSeparator, which is expected to follow the default
    // QLocale, changes with each language.
    QLocale::setDefault(QLocale(language));
    EXPECT_EQ(rtl::UserDecimalSeparator(), separator);
  }
  QLocale::setDefault(before);
}

}  // namespace
