/*
 * Exercises the named texts of a record: each text is an entry of Documents(), a string list whose
 * names are the text names and whose objects are line lists. The helpers Lines and Names read
 * those two sides back. The tests set texts through the named setters and check how line breaks
 * split into lines and how the lines are joined again on reading. They also check that lookup by
 * name takes the first exact match, how integers and booleans are stored as text, and how bad
 * positions are reported. Later tests stress many texts coming and going, and Assign copying
 * texts, binaries and the ID between records of a book.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "records/Book.h"
#include "rtl/errors.h"

using namespace records;

namespace {

// Returns the lines of the text at position index by casting the object attached to that
// Documents() entry to a line list; the view's PutObject refuses any other object type, which the
// cast relies on.
QStringList Lines(const TDataItem& item, int index) {
  QStringList out;
  auto* lines = static_cast<rtl::TStrings*>(item.Documents()->GetObject(index));
  for (int i = 0; i < lines->Count(); ++i) out << lines->Get(i);
  return out;
}

// Returns the text names in list order, duplicates included.
QStringList Names(const TDataItem& item) {
  QStringList out;
  for (int i = 0; i < item.Documents()->Count(); ++i) out << item.Documents()->Get(i);
  return out;
}

}  // namespace

// Each case gives the stored text, the lines it splits into and what reading gives back. Traced
// from the table: "a\nb" and "a\rb\r" both become the lines a, b and read back joined by CRLF with
// no trailing break. "last   \t" keeps its blanks as a line but reads as "last". A text of only
// blank lines reads as empty, so reading trims trailing whitespace.
TEST(NamedTexts, SetAndReadWithEveryLineBreak) {
  struct Case {
    QString stored;
    QStringList lines;
    QString read;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}, "a\r\nb"},
      {"a\nb", {"a", "b"}, "a\r\nb"},
      {"a\rb\r", {"a", "b"}, "a\r\nb"},
      {"a\r\n\r\nb", {"a", "", "b"}, "a\r\n\r\nb"},
      {"last   \t", {"last   \t"}, "last"},
      {" \r\n\t\r\n", {" ", "\t"}, ""},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    TRefItem item(nullptr);
    item.SetTextByName("Bikou", c.stored);
    EXPECT_EQ(Lines(item, 0), c.lines) << c.stored.toStdString();
    // read starts non-empty, so the check proves GetTextByName overwrites it even when the result
    // is empty.
    QString read = "unchanged";
    EXPECT_TRUE(item.GetTextByName("Bikou", read));
    EXPECT_EQ(read, c.read);
  }
}

// Two texts share the name "party"; reading and setting by name touch only the first, so the
// second stays "two". Lookup is case-sensitive, and a miss returns false and clears the output
// string.
TEST(NamedTexts, LookupIsExactAndFindsTheFirstOfAName) {
  TRefItem item(nullptr);
  item.AddDocument("party", "one");
  item.AddDocument("party", "two");
  EXPECT_EQ(item.GetStringByName("party"), "one");
  item.SetTextByName("party", "uno");
  QString name, data;
  ASSERT_TRUE(item.GetTextByItemNumber(1, name, data));
  EXPECT_EQ(data, "two");
  EXPECT_EQ(item.GetStringByName("party"), "uno");
  QString absent = "kept";
  EXPECT_FALSE(item.GetTextByName("Party", absent));
  EXPECT_EQ(absent, QString());
}

// AddTextByName appends its text as a new line of an existing text. On an empty text it gives a
// single line rather than a leading blank one, and an absent name becomes a new entry at the end.
TEST(NamedTexts, AddTextByNameStartsANewLine) {
  TRefItem item(nullptr);
  item.SetTextByName("x", "a");
  item.AddTextByName("x", "b");
  EXPECT_EQ(Lines(item, 0), (QStringList{"a", "b"}));
  item.AddDocument("empty", "");
  item.AddTextByName("empty", "b");
  EXPECT_EQ(Lines(item, 1), (QStringList{"b"}));
  item.AddTextByName("new", "b");
  EXPECT_EQ(Names(item), (QStringList{"x", "empty", "new"}));
}

// From the table, "1", "2" and "-1" read as true, while "0" and "256" read as false. Absent names
// read as false and 0, and text that is not a number throws EConvertError from both readers.
TEST(NamedTexts, IntegersAndBooleans) {
  TRefItem item(nullptr);
  struct Case {
    QString text;
    bool value;
  } booleans[] = {{"1", true}, {"2", true}, {"-1", true}, {"0", false}, {"256", false}};
  for (const Case& c : booleans) {
    item.SetTextByName("flag", c.text);
    EXPECT_EQ(item.GetBooleanByName("flag"), c.value) << c.text.toStdString();
  }
  EXPECT_FALSE(item.GetBooleanByName("absent"));
  EXPECT_EQ(item.GetIntegerByName("absent"), 0);
  item.SetBooleanByName("b", true);
  EXPECT_EQ(item.GetStringByName("b"), "1");
  item.SetBooleanByName("b", false);
  EXPECT_EQ(item.GetStringByName("b"), "0");
  item.SetIntegerByName("n", -42);
  EXPECT_EQ(item.GetStringByName("n"), "-42");
  EXPECT_EQ(item.GetIntegerByName("n"), -42);
  item.SetTextByName("word", "abc");
  EXPECT_THROW(item.GetIntegerByName("word"), rtl::EConvertError);
  EXPECT_THROW(item.GetBooleanByName("word"), rtl::EConvertError);
}

// Renaming may create a duplicate name without complaint, and an unknown old name returns false. A
// position past the end returns false, leaving name untouched but clearing data, while a negative
// position throws. After the first entry is deleted, the name "a" finds the renamed second entry.
TEST(NamedTexts, RenamingAndPositions) {
  TRefItem item(nullptr);
  item.AddDocument("a", "1");
  item.AddDocument("b", "2");
  EXPECT_TRUE(item.ChangeTextName("b", "a"));
  EXPECT_EQ(Names(item), (QStringList{"a", "a"}));
  EXPECT_FALSE(item.ChangeTextName("zzz", "y"));
  QString name = "kept", data = "x";
  EXPECT_FALSE(item.GetTextByItemNumber(5, name, data));
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(data, QString());
  EXPECT_THROW(item.GetTextByItemNumber(-1, name, data), rtl::EListError);
  EXPECT_THROW(item.DeleteDocument(2), rtl::EListError);
  item.DeleteDocument(0);
  EXPECT_EQ(item.GetStringByName("a"), "2");
}

// More texts than a record's shared block holds, removed and added in any
// order, by the record, by the collection and one by one.
// Records made one after another with more or fewer texts than the one before
// (a block takes the size of the last record's texts) keep every text.
TEST(NamedTexts, RecordsOfDifferentSizesSideBySide) {
  std::vector<std::unique_ptr<TRefItem>> items;
  const int counts[] = {1, 6, 2, 9, 0, 3, 30, 3};
  for (const int count : counts) {
    items.push_back(std::make_unique<TRefItem>(nullptr));
    for (int i = 0; i < count; ++i)
      items.back()->AddDocument(QString::number(i), QStringLiteral("%1 of %2").arg(i).arg(count));
  }
  // Checked only after every record exists, so each record's texts must survive the creation of
  // later records of other sizes.
  for (size_t k = 0; k < items.size(); ++k) {
    ASSERT_EQ(items[k]->Documents()->Count(), counts[k]);
    for (int i = 0; i < counts[k]; ++i)
      EXPECT_EQ(items[k]->GetStringByName(QString::number(i)),
                QStringLiteral("%1 of %2").arg(i).arg(counts[k]));
  }
}

// Twenty texts are made, then four are deleted by position, one by destroying its entry, one is
// inserted through the view and ten are appended; a QStringList mirrors each step. Each deletion
// position applies to the list as it stands after the previous deletions.
TEST(NamedTexts, ManyTextsComeAndGo) {
  auto item = std::make_unique<TRefItem>(nullptr);
  QStringList expected;
  for (int i = 0; i < 20; ++i) {
    item->AddDocument(QString::number(i), QStringLiteral("text %1").arg(i));
    expected << QString::number(i);
  }
  for (const int at : {15, 3, 0, 9}) {
    item->DeleteDocument(at);
    expected.removeAt(at);
  }
  delete item->FindText("12");  // an entry destroyed on its own leaves
  expected.removeAll("12");
  item->Documents()->Insert(2, "new");
  expected.insert(2, "new");
  for (int i = 0; i < 10; ++i) {
    item->AddDocument(QStringLiteral("more%1").arg(i), "m");
    expected << QStringLiteral("more%1").arg(i);
  }
  EXPECT_EQ(Names(*item), expected);
  EXPECT_EQ(item->GetStringByName("19"), "text 19");
  EXPECT_EQ(item->GetStringByName("4"), "text 4");
  // A TTextList made on the item's text list joins it at the end and is found by name. Assign
  // carries it into the copy, and the copy must stay intact after reset destroys the source item.
  auto* standalone = new TTextList(item->TextList());  // made without the factory
  standalone->SetName("alone");
  EXPECT_EQ(item->FindText("alone"), standalone);
  TRefItem copy(nullptr);
  copy.Assign(item.get());
  item.reset();
  EXPECT_EQ(Names(copy), expected << "alone");
  // Clearing the text list empties the Documents() view too, since both read the same entries.
  copy.TextList()->Clear();
  EXPECT_EQ(copy.Documents()->Count(), 0);
}

TEST(NamedTexts, ViewInsertionMovesContentsNotEntries) {
  TRefItem item(nullptr);
  item.AddDocument("a", "A");
  item.AddDocument("b", "B");
  auto* heldLines = static_cast<rtl::TStrings*>(item.Documents()->GetObject(1));
  // Inserting at 0 puts the new name first, but the contents shift down one slot among the
  // existing line lists: the new text's empty lines land at position 0, and the list that held B
  // now holds A.
  item.Documents()->Insert(0, "new");
  EXPECT_EQ(Names(item), (QStringList{"new", "a", "b"}));
  EXPECT_EQ(Lines(item, 0), QStringList{});
  EXPECT_EQ(Lines(item, 2), QStringList{"B"});
  // The list obtained earlier now holds what was one position earlier.
  EXPECT_EQ(heldLines->Get(0), "A");
  // With three entries, 0 to 3 are accepted, so 4 throws with the exact message checked below and
  // the count stays 3.
  try {
    item.Documents()->Insert(4, "x");
    FAIL();
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Indexが不正です"));
  }
  EXPECT_EQ(item.Documents()->Count(), 3);
}

// PutObject accepts only a line list: another object type throws EInvalidCast and null throws
// EConvertError. For a one-entry view, -1 and 1 are both out of range for every accessor.
// SetTextList refuses null and a bare TStringsCollection alike.
TEST(NamedTexts, ViewObjectsAndErrors) {
  TRefItem item(nullptr);
  item.AddDocument("a", "A");
  rtl::TStringList lines;
  lines.Add("x");
  lines.Add("y");
  item.Documents()->PutObject(0, &lines);
  EXPECT_EQ(Lines(item, 0), (QStringList{"x", "y"}));
  rtl::TMemoryStream notAList;
  EXPECT_THROW(item.Documents()->PutObject(0, &notAList), rtl::EInvalidCast);
  EXPECT_THROW(item.Documents()->PutObject(0, nullptr), rtl::EConvertError);
  for (int bad : {-1, 1}) {
    EXPECT_THROW(item.Documents()->Get(bad), rtl::EListError);
    EXPECT_THROW(item.Documents()->Put(bad, "n"), rtl::EListError);
    EXPECT_THROW(item.Documents()->GetObject(bad), rtl::EListError);
    EXPECT_THROW(item.Documents()->Delete(bad), rtl::EListError);
  }
  EXPECT_THROW(item.SetTextList(nullptr), rtl::EConvertError);
  TStringsCollection collection;
  EXPECT_THROW(item.SetTextList(&collection), rtl::EConvertError);
}

// Assign replaces the target's texts entirely, so "old" disappears. It takes the source's ID,
// selection and number, but keeps the target's own component name. TypeName comes first because
// the book's Add gave it to the source.
TEST(DataItemAssign, ReplacesTextsAndBinariesAndCopiesId) {
  rtl::TComponent owner(nullptr);
  TBook book(&owner);
  book.SetName("Book_ID2");
  auto* source = new TRefItem(&owner);
  auto* target = new TRefItem(&owner);
  book.Add(source);
  book.Add(target);
  source->SetTextByName("party", "A,B");
  source->SetSelected(true);
  source->SetNumber(7);
  rtl::TMemoryStream bytes(QByteArray("abc"));
  source->SetRichTextByName("PartyImage", bytes, QString());
  target->AddDocument("old", "gone");
  target->Assign(source);
  EXPECT_EQ(Names(*target), (QStringList{"TypeName", "party"}));
  EXPECT_EQ(target->ID(), source->ID());
  EXPECT_TRUE(target->Selected());
  EXPECT_EQ(target->Number(), 7);
  // The name stays the one the book gave the target as the second record added.
  EXPECT_EQ(target->Name(), "Book_ID2_2");
  // Equal but separate byte blocks.
  source->Binaries()->Put(0, "PartyImage");
  // Overwriting the first byte of the source's stream shows that the target holds its own copy of
  // the bytes.
  static_cast<rtl::TMemoryStream*>(source->Binaries()->GetObject(0))->SetPosition(0);
  static_cast<rtl::TMemoryStream*>(source->Binaries()->GetObject(0))->Write("X", 1);
  rtl::TMemoryStream out;
  target->GetRichTextByName("PartyImage", out);
  EXPECT_EQ(out.Bytes(), QByteArray("abc"));
  // After the self-assign, a group item or null throws, and the target's texts are left as they
  // were.
  target->Assign(target);  // no-op
  EXPECT_EQ(Names(*target), (QStringList{"TypeName", "party"}));
  TGrpItem group(nullptr);
  EXPECT_THROW(target->Assign(&group), rtl::Exception);
  EXPECT_THROW(target->Assign(nullptr), rtl::Exception);
  EXPECT_EQ(target->GetStringByName("party"), "A,B");
}
