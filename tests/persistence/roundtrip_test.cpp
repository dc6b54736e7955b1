// Books written and read back: texts of every kind, binaries, odd identifiers.
#include <QRandomGenerator>

#include "persistence/reader.h"
#include "persistence/writer.h"
#include "stream_test_util.h"

using namespace persistence_test;

namespace {

// Byte sequences searched for in written streams; in each search the bytes after one of them are
// the value under test.
const QByteArray kStringsPath = Hex("0F 53 74 72 69 6E 67 73 2E 53 74 72 69 6E 67 73");
const QByteArray kBinaryPath = Hex("06 42 69 6E 61 72 79");

// Each test starts from a container that owns one book, Book_ID2; records added later are owned by
// the container and listed in the book.
class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    source = NewContainer();
    book = new records::TBook(source.get());
    book->SetName(QStringLiteral("Book_ID2"));
  }

  records::TRefItem* AddRecord() {
    auto* item = new records::TRefItem(source.get());
    book->Add(item);
    return item;
  }

  // Stores the bytes as a named binary through a memory stream, with an empty text so no named
  // text is set.
  static void AddBinary(records::TRefItem* item, const QString& name, const QByteArray& bytes) {
    rtl::TMemoryStream stream(bytes);
    item->SetRichTextByName(name, stream, QString());
  }

  // Writes the source and reads it into a new container.
  records::TBook* ReadBack() {
    // The written bytes stay in the member so a test can search them; each call replaces the
    // target, and the result is null when no Book_ID2 was read.
    stream = persistence::WriteComponentStream(source.get());
    target = NewContainer();
    persistence::ReadComponentStream(stream, target.get());
    return dynamic_cast<records::TBook*>(target->FindComponent(QStringLiteral("Book_ID2")));
  }

  // Null when the i-th item is no TRefItem.
  static records::TRefItem* Record(records::TBook* b, int i) {
    return dynamic_cast<records::TRefItem*>(b->Items()->Items(i));
  }

  std::unique_ptr<rtl::TDataModule> source, target;
  records::TBook* book = nullptr;
  QByteArray stream;
};

TEST_F(RoundTrip, TextsOfEveryKindKeepTheirLines) {
  // Cases: a Japanese line, three lines ending in an empty one, one 70000-character line, a long
  // line plus an emoji outside the basic plane, one empty line, no lines, and an empty name.
  const std::vector<std::pair<QString, QStringList>> texts = {
      {QStringLiteral("party"), {U("未登録,A,B,C,D")}},
      {QStringLiteral("Bikou"),
       {U("勝ち：アリス、ボブ"), QStringLiteral("2 lines, ascii"), QString()}},
      {U("名前"), {QString(70000, u'x')}},
      {QStringLiteral("long"), {QString(20000, QChar(0x672A)), U("😀 emoji")}},
      {QStringLiteral("oneEmptyLine"), {QString()}},
      {QStringLiteral("noLines"), {}},
      {QString(), {QStringLiteral("unnamed")}},
  };
  records::TRefItem* item = AddRecord();
  for (const auto& [name, lines] : texts) {
    // Each text is added empty and its lines go into the last list entry, the one just added; the
    // noLines case shows that the empty text adds no line.
    item->AddDocument(name, QString());
    for (const QString& line : lines)
      item->TextList()->Items(item->TextList()->Count() - 1)->Strings()->Add(line);
  }
  records::TBook* read = ReadBack();
  ASSERT_NE(read, nullptr);
  records::TRefItem* back = Record(read, 0);
  ASSERT_EQ(back->TextList()->Count(), static_cast<int>(texts.size()) + 1);  // + "TypeName"
  for (size_t i = 0; i < texts.size(); ++i) {
    // Index i + 1 skips the TypeName entry that the read record holds first.
    records::TTextList* entry = back->TextList()->Items(static_cast<int>(i) + 1);
    EXPECT_EQ(entry->Name(), texts[i].first);
    QStringList lines;
    for (int k = 0; k < entry->Strings()->Count(); ++k) lines << entry->Strings()->Get(k);
    EXPECT_EQ(lines, texts[i].second) << texts[i].first.toStdString();
  }
  // One empty line is a list holding the empty text; no lines write no property.
  EXPECT_TRUE(stream.contains(Hex("04 4E 61 6D 65 06 0C") + QByteArray("oneEmptyLine") +
                              kStringsPath + Hex("01 12 00 00 00 00 00") + Hex("00")));
  // Counting back 7 bytes and taking 15 = 7 + the 7 letters of noLines + 1 pins down every byte
  // around the name, so nothing can sit between the name and the byte after it.
  const qsizetype at = stream.indexOf("noLines");
  EXPECT_EQ(stream.mid(at - 7, 15),
            Hex("04 4E 61 6D 65 06 07") + QByteArray("noLines") + Hex("00"));
}

// The short texts of a read share memory; each must still behave as a text of
// its own: changed in place, appended to, outliving the stream and the other
// records, ASCII, Japanese and empty.
TEST_F(RoundTrip, TextsReadTogetherStayIndependent) {
  const int kRecords = 600;  // more than one block of texts
  // i % 3 cycles through ASCII, Japanese and empty texts.
  auto text = [](int i) {
    return i % 3 == 0 ? QStringLiteral("ascii %1").arg(i)
                      : i % 3 == 1 ? U("日本語%1").replace(QStringLiteral("%1"), QString::number(i))
                                   : QString();
  };
  for (int i = 0; i < kRecords; ++i) AddRecord()->AddDocument(QStringLiteral("T"), text(i));
  records::TBook* read = ReadBack();
  ASSERT_NE(read, nullptr);
  // Freeing the source and the written bytes shows that the read texts no longer depend on either.
  source.reset();
  stream.clear();
  auto lines = [&](int i) { return Record(read, i)->FindText(QStringLiteral("T"))->Strings(); };
  // A copy taken out and appended to must change without touching the stored line, as the last
  // checks show.
  QString kept = lines(4)->Get(0);
  kept.append(u'!');
  lines(6)->Put(0, lines(6)->Get(0) + QStringLiteral("+"));
  // Adding to an existing text appends a line: the stored text becomes the old one, CR LF, "more",
  // CR LF, compared with trailing controls trimmed.
  Record(read, 7)->AddTextByName(QStringLiteral("T"), QStringLiteral("more"));
  QString changed = lines(10)->Get(0);
  changed[0] = u'#';
  lines(10)->Put(0, changed);
  // Deleting record 2 shifts the later records down one; at counts the read positions while i
  // walks the original numbers.
  delete Record(read, 2);  // one record less
  for (int i = 0, at = 0; i < kRecords; ++i) {
    if (i == 2) continue;
    QString expected = text(i);
    if (i == 6) expected += QStringLiteral("+");
    if (i == 7) expected += QStringLiteral("\r\nmore\r\n");
    if (i == 10) expected[0] = u'#';
    EXPECT_EQ(Record(read, at++)->GetStringByName(QStringLiteral("T")),
              i == 7 ? records::TrimRightControls(expected) : expected)
        << i;
  }
  EXPECT_EQ(kept, text(4) + u'!');
  // After the deletion, position 3 holds what was record 4.
  EXPECT_EQ(lines(3)->Get(0), text(4));
}

TEST_F(RoundTrip, TwoLinesAreAListOfTwoTexts) {
  AddRecord()->AddDocument(QStringLiteral("Bikou"), QStringLiteral("A\r\nB\r\n"));
  records::TBook* read = ReadBack();
  // The CR LF-separated text is written as a list, not as one string.
  EXPECT_TRUE(stream.contains(kStringsPath + Hex("01 06 01 41 06 01 42 00")));
  EXPECT_EQ(LinesOf(*Record(read, 0), QStringLiteral("Bikou")), (QStringList{"A", "B"}));
}

TEST_F(RoundTrip, BinariesEmptyAndLarge) {
  // 3 MiB plus 7 bytes from a fixed seed, so each run writes the same data.
  QByteArray large(3 * 1024 * 1024 + 7, Qt::Uninitialized);
  QRandomGenerator generator(42);
  for (char& c : large) c = static_cast<char>(generator.generate());
  records::TRefItem* item = AddRecord();
  AddBinary(item, QStringLiteral("Empty"), QByteArray());
  AddBinary(item, QStringLiteral("PartyImage"), large);
  // A record with no binaries, which still writes its empty binary list.
  records::TRefItem* plain = AddRecord();

  records::TBook* read = ReadBack();
  EXPECT_TRUE(stream.contains(kBinaryPath + Hex("0A 00 00 00 00 00")));
  EXPECT_TRUE(stream.contains(Hex("0A 42 69 6E 61 72 79 4C 69 73 74 0E 00")));  // the plain record
  ASSERT_EQ(read->Items()->Count(), 2);
  records::TRefItem* back = Record(read, 0);
  ASSERT_EQ(back->BinaryList()->Count(), 2);
  EXPECT_EQ(back->BinaryList()->Items(0)->Name(), QStringLiteral("Empty"));
  EXPECT_EQ(back->BinaryList()->Items(0)->Binary()->Size(), 0);
  EXPECT_EQ(back->BinaryList()->Items(1)->Binary()->Bytes(), large);
  EXPECT_EQ(Record(read, 1)->BinaryList()->Count(), 0);
  EXPECT_EQ(Record(read, 1)->Name(), plain->Name());
}

// Identifiers at the top of the unsigned and signed 32-bit ranges, just past the signed one, and
// 128, the first value above a signed byte; each comes with the bytes that must carry it.
TEST_F(RoundTrip, OddIdentifiersAndCounter) {
  struct {
    quint32 id;
    const char* idHex;
  } const cases[] = {{4294967295u, "02 49 44 02 FF"},
                     {2147483648u, "02 49 44 04 00 00 00 80"},
                     {2147483647u, "02 49 44 04 FF FF FF 7F"},
                     {128u, "02 49 44 03 80 00"}};
  for (const auto& c : cases) AddRecord()->SetID(c.id);
  // A zero counter is written in the small form that the patch below searches for.
  book->SetPublishID(0);
  const QByteArray written = persistence::WriteComponentStream(source.get());
  records::TBook* read = nullptr;
  // Counters past the signed range come only from a stream: patch them into place.
  for (quint32 counter : {2147483648u, 4294967295u}) {
    stream = written;
    const QByteArray small = Hex("0B") + QByteArray("PublishedID") + Hex("02 00");
    const qsizetype at = stream.indexOf(small);
    ASSERT_GE(at, 0);
    QByteArray big = Hex("0B") + QByteArray("PublishedID") + Hex("13");
    // The tag is followed by the counter as 8 little-endian bytes.
    const quint64 le = qToLittleEndian<quint64>(counter);
    big.append(reinterpret_cast<const char*>(&le), 8);
    stream.replace(at, small.size(), big);
    target = NewContainer();
    persistence::ReadComponentStream(stream, target.get());
    read = dynamic_cast<records::TBook*>(target->FindComponent(QStringLiteral("Book_ID2")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PublishedID(), counter);
    // Written again, the counter takes the 64-bit form.
    EXPECT_TRUE(persistence::WriteComponentStream(target.get()).contains(big));
  }
  // These checks use the last patched stream; the patch changed only the counter, so the
  // identifier bytes are those first written.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(stream.contains(Hex(cases[i].idHex))) << cases[i].idHex;
    EXPECT_EQ(Record(read, static_cast<int>(i))->ID(), cases[i].id);
  }
}

TEST_F(RoundTrip, RecordsKeepOrderNamesAndCounter) {
  // Numbers run from -2000 to 2000 in steps of 1000, negatives included.
  for (int i = 0; i < 5; ++i) AddRecord()->SetNumber(i * 1000 - 2000);
  delete book->Items()->Items(1);  // Book_ID2_2 goes; the counter stays at 5
  auto* unowned = new records::TRefItem(nullptr);
  book->Items()->Add(unowned);  // a record without an owner is not written
  records::TBook* read = ReadBack();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->PublishedID(), 5u);
  const QStringList expected{"Book_ID2_1", "Book_ID2_3", "Book_ID2_4", "Book_ID2_5"};
  ASSERT_EQ(read->Items()->Count(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Record(read, i)->Name(), expected[i]);
    // mid(9) skips "Book_ID2_" and leaves the number, so a read record's ID equals the number in
    // its source name: 1, 3, 4 and 5.
    EXPECT_EQ(Record(read, i)->ID(),
              static_cast<quint32>(book->Items()->Items(i)->Name().mid(9).toUInt()));
    EXPECT_EQ(Record(read, i)->Number(),
              dynamic_cast<records::TRefItem*>(book->Items()->Items(i))->Number());
  }
  // The unowned record has no owner to free it, so the test deletes it.
  delete unowned;
}

}  // namespace
