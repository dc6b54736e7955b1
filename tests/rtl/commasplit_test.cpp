/*
 * Table test of the two comma splits: each case gives a text, the list the strict split must
 * return and the list the loose split must return. In the table, the strict split breaks only at
 * commas outside quotes and keeps the blanks around fields. The loose split also breaks at blanks
 * and line breaks, drops fields made only of blanks, and stops at a NUL.
 */
#include "rtl/commasplit.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace {

struct SplitCase {
  QString text;
  QStringList strict;
  QStringList loose;
  // Prints only the text, so a failing case is named by its input.
  friend void PrintTo(const SplitCase& c, std::ostream* os) { ::PrintTo(c.text, os); }
};

class CommaSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommaSplit, StrictAndLoose) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(rtl::SplitCommaStrict(c.text), c.strict);
  EXPECT_EQ(rtl::SplitCommaLoose(c.text), c.loose);
}

// Built from QChar(0), because a string literal would end at the NUL.
const QString kNul(QChar(0));

// Trace of "\"x\" , y": the quoted x ends at its closing quote, the blank before the comma becomes
// a field of its own, and " y" follows. In the same way, text right after a closing quote, as in
// "\"a\"b,c", starts a new field.
INSTANTIATE_TEST_SUITE_P(
    Table, CommaSplit,
    testing::Values(
        // The examples of the definition.
        SplitCase{"", {}, {}}, SplitCase{"A,,B", {"A", "", "B"}, {"A", "", "B"}},
        SplitCase{"A,", {"A", ""}, {"A", ""}}, SplitCase{"A, B", {"A", " B"}, {"A", "B"}},
        SplitCase{"A B", {"A B"}, {"A", "B"}},
        // Separators and blanks.
        SplitCase{",", {"", ""}, {"", ""}}, SplitCase{",,", {"", "", ""}, {"", "", ""}},
        SplitCase{"   ", {"   "}, {}}, SplitCase{" A", {" A"}, {"A"}},
        SplitCase{"A, ", {"A", " "}, {"A"}}, SplitCase{"A ,B", {"A ", "B"}, {"A", "B"}},
        SplitCase{"\tA\t,\r\nB ", {"\tA\t", "\r\nB "}, {"A", "B"}},
        SplitCase{"a\r\nb,c", {"a\r\nb", "c"}, {"a", "b", "c"}},
        // Quotes.
        SplitCase{"\"a,b\",c", {"a,b", "c"}, {"a,b", "c"}}, SplitCase{"\"a b\"", {"a b"}, {"a b"}},
        SplitCase{"\"say \"\"hi\"\"\"", {"say \"hi\""}, {"say \"hi\""}},
        SplitCase{"\"\"\"\"", {"\""}, {"\""}}, SplitCase{"\"\"", {""}, {""}},
        SplitCase{"\"open, end", {"open, end"}, {"open, end"}}, SplitCase{"\"", {""}, {""}},
        SplitCase{"\"a\"b,c", {"a", "b", "c"}, {"a", "b", "c"}},
        SplitCase{"\"x\" , y", {"x", " ", " y"}, {"x", "y"}},
        SplitCase{"\"a\",", {"a", ""}, {"a", ""}}, SplitCase{"a\"b", {"a\"b"}, {"a\"b"}},
        // Japanese text, and a NUL, which ends a loose text but is kept by the strict split.
        SplitCase{"未登録,ヒーロー,", {"未登録", "ヒーロー", ""}, {"未登録", "ヒーロー", ""}},
        SplitCase{"A" + kNul + "B,C", {"A" + kNul + "B", "C"}, {"A"}}));

}  // namespace
