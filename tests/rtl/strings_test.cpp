/*
 * Tests TStringList. SetText replaces the contents, treating CR LF, a lone CR or a lone LF each as
 * one break, and adds no empty line after a final break. Text ends every line with CR LF, and
 * IndexOf ignores letter case, including full-width letters. Objects stay paired with their lines
 * through insert and delete, and Assign copies both but throws EConvertError for null or for a
 * source that is not a string list. Bad indexes throw EListError naming the index, and Stamp
 * changes on every change but not on reads.
 */
#include "rtl/strings.h"

#include <gtest/gtest.h>

#include <functional>

#include "qt_print.h"
#include "rtl/collection.h"
#include "rtl/errors.h"

namespace {

using rtl::TStringList;

// Copies the lines through operator[] so that whole lists can be compared as QStringList.
QStringList Lines(const rtl::TStrings& list) {
  QStringList lines;
  for (int i = 0; i < list.Count(); ++i) lines.append(list[i]);
  return lines;
}

struct TextCase {
  const char* text;
  QStringList lines;
  // Prints the text as hex so that failing rows with CR and LF stay readable.
  friend void PrintTo(const TextCase& c, std::ostream* os) {
    *os << QByteArray(c.text).toHex(' ').toStdString();
  }
};

class SetText : public testing::TestWithParam<TextCase> {};

TEST_P(SetText, SplitsAtEveryLineBreak) {
  TStringList list;
  // This line must be gone afterwards, which shows SetText replaces the contents rather than
  // appending.
  list.Add("left over");
  list.SetText(QString::fromUtf8(GetParam().text));
  EXPECT_EQ(Lines(list), GetParam().lines);
}

// Worked rows: "a\r\r\nb" is a lone CR followed by CR LF, which gives two breaks and an empty line
// between "a" and "b". "a\n\rb" is LF then CR, which are not a pair, so it also gives two breaks.
// "\r\n" alone gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    Table, SetText,
    testing::Values(TextCase{"", {}}, TextCase{"a", {"a"}}, TextCase{"a\r\nb", {"a", "b"}},
                    TextCase{"a\rb", {"a", "b"}}, TextCase{"a\nb", {"a", "b"}},
                    TextCase{"a\r\n", {"a"}}, TextCase{"a\r", {"a"}}, TextCase{"a\n", {"a"}},
                    TextCase{"\r\n", {""}}, TextCase{"a\n\nb", {"a", "", "b"}},
                    TextCase{"a\r\r\nb", {"a", "", "b"}}, TextCase{"a\n\rb", {"a", "", "b"}},
                    TextCase{"a\r\n\r\n", {"a", ""}}, TextCase{" 未登録 \t", {" 未登録 \t"}}));

TEST(StringList, TextEndsEveryLineWithCrLf) {
  TStringList list;
  EXPECT_EQ(list.Text(), "");
  list.Add("a");
  list.Add("");
  list.Add("ヒーロー");
  EXPECT_EQ(list.Text(), "a\r\n\r\nヒーロー\r\n");
  TStringList copy;
  // Text and then SetText give back the same lines, including the empty one.
  copy.SetText(list.Text());
  EXPECT_EQ(Lines(copy), Lines(list));
}

TEST(StringList, IndexOfIgnoresLetterCase) {
  TStringList list;
  for (const char* s : {"Alpha", "BETA", "beta", "ａｂｃ", "未登録"}) list.Add(s);
  EXPECT_EQ(list.IndexOf("beta"), 1);
  EXPECT_EQ(list.IndexOf("ALPHA"), 0);
  EXPECT_EQ(list.IndexOf("ＡＢＣ"), 3);
  EXPECT_EQ(list.IndexOf("未登録"), 4);
  // A trailing space makes "Alpha " a different string, and the empty string matches no line.
  EXPECT_EQ(list.IndexOf("Alpha "), -1);
  EXPECT_EQ(list.IndexOf(""), -1);
}

TEST(StringList, InsertDeletePutAndObjects) {
  rtl::TObject one, two;
  TStringList list;
  list.Add("b");
  list.Insert(0, "a");
  list.AddObject("c", &one);
  list.InsertObject(1, "x", &two);
  EXPECT_EQ(Lines(list), (QStringList{"a", "x", "b", "c"}));
  list.Delete(1);
  list.Put(0, "A");
  EXPECT_EQ(Lines(list), (QStringList{"A", "b", "c"}));
  // After Delete(1), "c" moved from index 3 to index 2 and kept its object, and "A" never had one.
  EXPECT_EQ(list.GetObject(2), &one);
  EXPECT_EQ(list.GetObject(0), nullptr);

  TStringList copy;
  copy.Add("gone");
  // Assign drops "gone" and copies the lines with their object pointers. Clearing the source
  // afterwards leaves the copy intact.
  copy.Assign(&list);
  EXPECT_EQ(Lines(copy), Lines(list));
  EXPECT_EQ(copy.GetObject(2), &one);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(copy.Count(), 3);
}

TEST(StringList, AssignFromNothingOrAnotherClassRaisesTheConversionError) {
  TStringList list;
  list.Add("kept");
  rtl::TTypedCollection<rtl::TCollectionItem> collection;
  // Each message names the source: "nil" for a null source, otherwise its class name.
  const std::vector<std::pair<rtl::TPersistent*, QString>> cases = {
      {nullptr, QStringLiteral("nil を TStringList に代入できません")},
      {&collection, QStringLiteral("TCollection を TStringList に代入できません")}};
  for (const auto& [source, message] : cases) {
    try {
      list.Assign(source);
      ADD_FAILURE() << "no conversion error";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  // A failed Assign must leave the previous contents in place.
  EXPECT_EQ(Lines(list), QStringList{"kept"});
}

TEST(StringList, PositionOutsideRaisesTheIndexError) {
  TStringList list;
  list.Add("a");
  list.Add("b");
  // With two lines, Insert accepts index 2 (append) but not 3 or -1, while the other calls reject
  // index 2.
  const std::vector<std::pair<int, std::function<void()>>> calls = {
      {-1, [&] { list.Get(-1); }},         {2, [&] { list.Get(2); }},
      {2, [&] { list.Put(2, "x"); }},      {-1, [&] { list.GetObject(-1); }},
      {2, [&] { list.PutObject(2, {}); }}, {2, [&] { list.Delete(2); }},
      {3, [&] { list.Insert(3, "x"); }},   {-1, [&] { list.Insert(-1, "x"); }},
  };
  for (const auto& [index, call] : calls) {
    try {
      call();
      ADD_FAILURE() << "no error for index " << index;
    } catch (const rtl::EListError& e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
    }
  }
  EXPECT_EQ(Lines(list), (QStringList{"a", "b"}));
}

// Every change of a line or an object gives the list a new stamp; reading does not.
TEST(StringList, EveryChangeTakesANewStamp) {
  TStringList other;
  other.Add("x");
  const std::function<void(TStringList&)> changes[] = {
      [](TStringList& l) { l.Add("c"); },
      [](TStringList& l) { l.Insert(0, "c"); },
      [](TStringList& l) { l.Put(1, "b"); },  // the same text again
      [](TStringList& l) { l.PutObject(0, &l); },
      [](TStringList& l) { l.Delete(1); },
      [](TStringList& l) { l.Clear(); },
      [](TStringList& l) { l.SetText("a\r\nb"); },
      [](TStringList& l) { l.SetLines({"a", "b"}); },
      [&](TStringList& l) { l.Assign(&other); },
  };
  for (const auto& change : changes) {
    TStringList list;
    list.Add("a");
    list.Add("b");
    // The reads below (Get, IndexOf, Text) must leave the stamp unchanged.
    const quint64 before = list.Stamp();
    EXPECT_EQ(list.Get(1), "b");
    EXPECT_EQ(list.IndexOf("A"), 0);
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
    EXPECT_EQ(list.Stamp(), before);
    change(list);
    EXPECT_NE(list.Stamp(), before);
  }
  // Even two new, empty lists get different stamps.
  EXPECT_NE(TStringList().Stamp(), TStringList().Stamp());
}

}  // namespace
