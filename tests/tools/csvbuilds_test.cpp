/*
 * Tests the CSV builders and the steps around them. BuildCharaDatabase turns split lines into a
 * new container holding a "Book_ID1" book, taking "GazouPara" by name from the current book and
 * leaving its last search in an out-parameter. BuildBattleDatabase builds "Book_ID2" with party
 * and Bikou texts and logs each formation. AtCsvLine turns a list index error raised inside a
 * build into a message naming the file and line, and WithinMemory turns bad_alloc into
 * EOutOfMemory. MakeRenumberedCopy, ReplaceBook and ImportCharaNames are checked for what they
 * keep, what they refuse and what a throw during the build leaves behind.
 */
#include "tools/CsvBuilds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "RecordTexts.h"
#include "records/Book.h"
#include "rtl/ansi.h"
#include "rtl/commasplit.h"
#include "rtl/errors.h"
#include "rtl/textfile.h"

using namespace records;

namespace {

// SplitCommaStrict keeps a quoted field whole, so "\"A,B\",X,P,Gamma" gives four fields, the first
// being A,B, as the test at 74 expects.
std::vector<QStringList> Lines(std::initializer_list<QString> lines) {
  std::vector<QStringList> out;
  for (const QString& line : lines) out.push_back(rtl::SplitCommaStrict(line));
  return out;
}

// Does the same as Lines for UTF-8 C strings, because the short-line cases keep their lines in
// const char* arrays.
std::vector<QStringList> LinesOf(const std::vector<const char*>& lines) {
  std::vector<QStringList> out;
  for (const char* line : lines) out.push_back(rtl::SplitCommaStrict(QString::fromUtf8(line)));
  return out;
}

// The dynamic_cast yields null when the component found is not a TBook, so callers assert the
// result before using it.
TBook* BookOf(rtl::TDataModule& container, const QString& name) {
  return dynamic_cast<TBook*>(container.FindComponent(name));
}

// The dynamic_cast yields null if the item at i is not a TRefItem.
TRefItem* RecordAt(TBook* book, int i) { return dynamic_cast<TRefItem*>(book->Items()->Items(i)); }

// The current character book: "Book_ID1" in a fixture container. Chara appends a record holding
// only a CharaName, which a test can then add "GazouPara" to.
class CurrentBook : public ::testing::Test {
 protected:
  rtl::TDataModule container{nullptr};
  TBook* book = nullptr;
  void SetUp() override {
    book = new TBook(&container);
    book->SetName("Book_ID1");
  }
  TRefItem* Chara(const QString& name) {
    auto* r = new TRefItem(&container);
    book->Add(r);
    r->AddDocument("CharaName", name);
    return r;
  }
};

}  // namespace

// Five lines cover a matched name with parameters, a matched name without them, a quoted first
// field with an unknown name, an empty name field and a name with a trailing space. Records are
// numbered from 1, named Book_ID1_<n> and selected.
TEST_F(CurrentBook, BuildsOneRecordPerLineWithParametersCarriedOver) {
  Chara("Alpha")->AddDocument("GazouPara", "1,2,3");
  Chara("Beta");                                        // no parameters yet
  // found starts non-null, so the null checked at 80 proves the build overwrites it even when the
  // last search fails.
  records::TRefItem* found = new TRefItem(&container);  // not in the book: the build sets it
  // This local container shadows the fixture member of the same name, so BookOf below reads the
  // built container and not the current one.
  const auto container = tools::BuildCharaDatabase(
      Lines({"A,X,P,Alpha", "A,X,Q,Beta,memo", "\"A,B\",X,P,Gamma", "A,X,P,", "A,X,P,Alpha "}),
      book, found);
  TBook* built = BookOf(*container, "Book_ID1");
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->Items()->Count(), 5);
  EXPECT_EQ(RecordAt(built, 0)->ID(), 1u);
  EXPECT_EQ(RecordAt(built, 1)->Name(), "Book_ID1_2");
  EXPECT_TRUE(RecordAt(built, 0)->Selected());
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(built, 0)),
            (QStringList{"TypeName=未決定", "CharaIdx1=A", "CharaIdx2=X", "CharaIdx3=P",
                         "CharaName=Alpha", "GazouPara=1,2,3"}));
  // A record without parameters gives an empty one; an unknown name none at all.
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(built, 1)).last(), "GazouPara=");
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(built, 2)),
            (QStringList{"TypeName=未決定", "CharaIdx1=A,B", "CharaIdx2=X", "CharaIdx3=P",
                         "CharaName=Gamma"}));
  // An empty fourth field still gives a CharaName text, only with no strings in it.
  EXPECT_EQ(RecordAt(built, 3)->FindText("CharaName")->Strings()->Count(), 0);
  // The untrimmed field never finds the trimmed name.
  EXPECT_EQ(RecordAt(built, 4)->FindText("GazouPara"), nullptr);
  EXPECT_EQ(found, nullptr);             // the last line's search
  EXPECT_EQ(book->Items()->Count(), 2);  // the current book is untouched
}

// The current book holds Alpha twice with different parameters. Only the first one's "1,2,3" is
// carried over, and found ends as the search of the final line.
TEST_F(CurrentBook, TheFirstRecordOfANameGivesTheParametersAndTheLastSearchStays) {
  TRefItem* first = Chara("Alpha");
  first->AddDocument("GazouPara", "1,2,3");
  Chara("Alpha")->AddDocument("GazouPara", "9,9,9");
  TRefItem* beta = Chara("Beta");
  struct Case {
    QStringList lines;
    QString alphaParameters;
    TRefItem* lastFound;
  };
  const Case cases[] = {
      {{"A,X,P,Alpha", "A,X,P,Beta"}, "1,2,3", beta},
      {{"A,X,P,Beta", "A,X,P,Alpha", "A,X,P,Alpha"}, "1,2,3", first},
      {{"A,X,P,Alpha", "A,X,P,Gamma"}, "1,2,3", nullptr},
  };
  for (const Case& c : cases) {
    std::vector<QStringList> lines;
    for (const QString& line : c.lines) lines.push_back(rtl::SplitCommaStrict(line));
    // found is reset to null for each case, so a stale result from the previous case cannot
    // satisfy lastFound.
    TRefItem* found = nullptr;
    const auto container = tools::BuildCharaDatabase(lines, book, found);
    TBook* built = BookOf(*container, "Book_ID1");
    // Every built Alpha record is checked, so in the second case both Alpha lines must get the
    // first record's parameters.
    for (int i = 0; i < built->Items()->Count(); ++i) {
      if (RecordAt(built, i)->GetStringByName("CharaName") == "Alpha") {
        EXPECT_EQ(RecordAt(built, i)->GetStringByName("GazouPara"), c.alphaParameters);
      }
    }
    EXPECT_EQ(found, c.lastFound) << c.lines.join('|').toStdString();
  }
}

// A line with too few fields throws EListError whose message holds, in parentheses, the index of
// the first missing field: two fields give (2), an empty line (0), three fields (3). found keeps
// what the line before the short one found.
TEST_F(CurrentBook, ALineWithTooFewFieldsStopsTheBuild) {
  records::TRefItem* alpha = Chara("Alpha");
  records::TRefItem* const before = new TRefItem(&container);  // not in the book
  struct Case {
    std::vector<const char*> lines;
    const char* index;         // of the first missing field
    records::TRefItem* found;  // the search of the line before the short one
  } cases[] = {
      {{"A,X,P,Alpha", "A,X"}, "(2)", alpha},
      {{"A,X,P,Alpha", ""}, "(0)", alpha},
      {{"A,X,P,Alpha", "A,X,P,Nobody", "A,X,P"}, "(3)", nullptr},
      {{"A"}, "(1)", before},  // no search ran: unchanged
  };
  for (const Case& c : cases) {
    // found starts at a record outside the book, so a case where no search ran can be told apart
    // from a search that failed and set null.
    records::TRefItem* found = before;
    try {
      tools::BuildCharaDatabase(LinesOf(c.lines), book, found);
      // This is reached only if the build returned instead of throwing.
      ADD_FAILURE() << c.index;
    } catch (const rtl::EListError& e) {
      EXPECT_TRUE(e.Message().contains(c.index)) << e.Message().toStdString();
    }
    EXPECT_EQ(found, c.found) << c.index;
  }
}

// The same text written as code page 932 and as UTF-8 with a byte order mark must read into
// identical records. With no current book, no parameters are carried over.
TEST(CsvFiles, Utf8WithMarkAndCodePage932GiveTheSameDatabase) {
  QTemporaryDir dir;
  const QString text = QStringLiteral("剣士,前衛,火,アルファ\r\n魔法,後衛,水,ベータ\r\n");
  const QByteArray cp932 = rtl::EncodeAnsi(text);
  // These three bytes are the UTF-8 byte order mark, put in front of the encoded text.
  const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  QStringList dumps;
  for (const QByteArray& bytes : {cp932, utf8}) {
    // Both passes write the same path, and opening WriteOnly truncates it, so the second read sees
    // only the UTF-8 bytes.
    QFile f(dir.filePath("chara.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    records::TRefItem* found = nullptr;
    const auto container =
        tools::BuildCharaDatabase(rtl::ReadCsvFile(f.fileName()), nullptr, found);
    TBook* built = BookOf(*container, "Book_ID1");
    ASSERT_EQ(built->Items()->Count(), 2);
    dumps << testsupport::NamedTexts(RecordAt(built, 0)).join("|") +
                 testsupport::NamedTexts(RecordAt(built, 1)).join("|");
  }
  // The first pass's dump comes from cp932 and the second's from UTF-8, so equality means both
  // encodings decoded to the same texts.
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_TRUE(dumps[0].contains("CharaName=アルファ"));
}

// Fields 1 to 5 are joined into party and logged. Each field from the sixth on is followed by a
// comma in Bikou: "go first" becomes "go first,", two fields become "one,two,", a quoted single
// field also becomes "one,two,", and no sixth field gives an empty Bikou text.
TEST(BattleImport, FormationAndRemarksFromFields) {
  QStringList log;
  const auto built =
      tools::BuildBattleDatabase(Lines({"x,A,B,C,D,E,go first", "x,A,B,C,D,E,one,two",
                                        "x,A,B,C,D,E", "x,A,B,C,D,E,\"one,two\""}),
                                 [&](const QString& s) { log << s; });
  // There is one log entry per line, each the formation without the leading field.
  EXPECT_EQ(log, QStringList(4, "A,B,C,D,E"));
  TBook* book = BookOf(*built, "Book_ID2");
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->Items()->Count(), 4);
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 0)),
            (QStringList{"TypeName=未決定", "party=A,B,C,D,E", "Bikou=go first,"}));
  EXPECT_EQ(RecordAt(book, 1)->GetStringByName("Bikou"), "one,two,");
  EXPECT_EQ(RecordAt(book, 2)->FindText("Bikou")->Strings()->Count(), 0);
  EXPECT_EQ(RecordAt(book, 3)->GetStringByName("Bikou"), "one,two,");
  EXPECT_TRUE(RecordAt(book, 0)->Selected());
  // The records belong to the returned container, not to any container the caller holds.
  EXPECT_EQ(RecordAt(book, 3)->Owner(), built.get());
}

// Each case throws from a short line. The message starts with the platform's list index text for
// the missing index, names the file and the 1-based line, and asks for six or more fields. A blank
// line is reported at index 1, and only the formations of earlier lines are logged.
TEST(BattleImport, EachFormationIsLoggedBeforeItsRecordAndAShortLineKeepsTheLogBeforeIt) {
  struct Case {
    const char* text;
    QStringList logged;  // in file order
    qint64 line;         // of the first short line, counting from 1
    const char* index;   // of its first missing field
  } cases[] = {
      {"x,A,B,C,D,E\r\nx,F,G,H,I,J\r\nx,A,B,C,D\r\n", {"A,B,C,D,E", "F,G,H,I,J"}, 3, "5"},
      {"x,A,B,C,D,E\r\n\r\nx,F,G,H,I,J\r\n", {"A,B,C,D,E"}, 2, "1"},
      {"x,A,B\nx,F,G,H,I,J\n", {}, 1, "3"},
  };
  for (const Case& c : cases) {
    QStringList log;
    // The same lines object goes to AtCsvLine and to the build, so the error can name the line the
    // build had reached.
    rtl::TCsvLines lines(QString::fromUtf8(c.text));
    try {
      tools::AtCsvLine("battle.csv", lines, tools::kBattleCsvFields, [&] {
        tools::BuildBattleDatabase(lines, [&](const QString& s) { log << s; });
      });
      ADD_FAILURE() << c.text;
    } catch (const rtl::EListError& e) {
      // The platform's message first, then where and what to do.
      EXPECT_TRUE(e.Message().startsWith(rtl::Format(rtl::msg::ListIndexError, {c.index})))
          << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QString("battle.csv の %1 行目").arg(c.line)))
          << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("6 個以上")) << e.Message().toStdString();
    }
    EXPECT_EQ(log, c.logged) << c.text;
  }
}

TEST(CsvLines, AShortCharacterLineIsNamedWithItsFileAndLine) {
  rtl::TCsvLines lines(QStringLiteral("A,X,P,Alpha\rA,X,Q,Beta\nA,X\r\n"));
  records::TRefItem* found = nullptr;
  try {
    tools::AtCsvLine("chara.csv", lines, tools::kCharaCsvFields,
                     [&] { tools::BuildCharaDatabase(lines, nullptr, found); });
    ADD_FAILURE() << "no error";
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), tools::CsvLineMessage(rtl::Format(rtl::msg::ListIndexError, {"2"}),
                                                 "chara.csv", 3, 4));
    EXPECT_TRUE(e.Message().contains("chara.csv の 3 行目")) << e.Message().toStdString();
  }
  // Other errors pass unchanged.
  EXPECT_THROW(
      tools::AtCsvLine("chara.csv", lines, 4, [] { throw rtl::ERangeError(QStringLiteral("x")); }),
      rtl::ERangeError);
}

// Source IDs 4, 9 and 12 become 1 to 3 with matching Book_ID2_<n> names. Selection and Number are
// cleared, "Other" is dropped, and Bikou loses its trailing spaces and line breaks.
TEST(RenumberedCopy, KeepsOnlyFormationRemarksAndScreenshot) {
  rtl::TDataModule container(nullptr);
  auto* book = new TBook(&container);
  book->SetName("Book_ID2");
  book->SetPublishID(3);
  QByteArray shots[] = {"BMshot1", "", "BMshot3"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new TRefItem(&container);
    book->Add(r);
    r->SetID(QList<quint32>{4, 9, 12}[i]);
    r->AddDocument("party", QString("A,B,C,D,%1").arg(i));
    r->AddDocument("Bikou", "remark  \r\n\r\n");
    r->AddDocument("Other", "dropped");
    r->SetSelected(true);
    r->SetNumber(5);
    // The second record gets no PartyImage, to show that the copy still ends with exactly one
    // binary and reads back empty.
    if (!shots[i].isEmpty()) {
      rtl::TMemoryStream s(shots[i]);
      r->SetRichTextByName("PartyImage", s, QString());
    }
  }
  auto copy = tools::MakeRenumberedCopy(*book);
  TBook* copied = BookOf(*copy, "Book_ID2");
  ASSERT_EQ(copied->Items()->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    TRefItem* r = RecordAt(copied, i);
    EXPECT_EQ(r->ID(), quint32(i + 1));
    EXPECT_EQ(r->Name(), QString("Book_ID2_%1").arg(i + 1));
    EXPECT_FALSE(r->Selected());
    EXPECT_EQ(r->Number(), 0);
    EXPECT_EQ(testsupport::NamedTexts(r),
              (QStringList{"TypeName=未決定", QString("party=A,B,C,D,%1").arg(i), "Bikou=remark"}));
    rtl::TMemoryStream out;
    r->GetRichTextByName("PartyImage", out);
    EXPECT_EQ(out.Bytes(), shots[i]);
    // Even the record copied without a shot has exactly one binary.
    EXPECT_EQ(r->Binaries()->Count(), 1);
  }
}

// Both builds report (done, total) after each of the three lines, and the copy also reports (0, 3)
// before its first record. The six-field battle lines serve the character build as well.
TEST(CsvProgress, EveryLineAndRecordDoneIsReported) {
  const std::vector<QStringList> lines = Lines({"x,A,B,C,D,E", "x,F,G,H,I,J", "x,K,L,M,N,O"});
  const std::vector<std::pair<qint64, qint64>> expected{{1, 3}, {2, 3}, {3, 3}};
  std::vector<std::pair<qint64, qint64>> reports;
  auto report = [&](qint64 done, qint64 total) { reports.emplace_back(done, total); };
  TRefItem* found = nullptr;
  tools::BuildCharaDatabase(lines, nullptr, found, report);
  EXPECT_EQ(reports, expected);
  reports.clear();
  const auto built = tools::BuildBattleDatabase(
      lines, [](const QString&) {}, report);
  EXPECT_EQ(reports, expected);
  reports.clear();
  tools::MakeRenumberedCopy(*BookOf(*built, "Book_ID2"), report);
  EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

namespace {

// A book "Book_ID2" with records holding the given formations.
TBook* BattleBook(rtl::TComponent& container, const QStringList& parties) {
  // Every record is created in the same container and added to the book, the layout ReplaceBook
  // expects to find.
  auto* book = new TBook(&container);
  book->SetName("Book_ID2");
  for (const QString& party : parties) {
    auto* r = new TRefItem(&container);
    book->Add(r);
    r->AddDocument("party", party);
  }
  return book;
}

// Formations in book order, used to see whose records a book now holds.
QStringList Parties(TBook* book) {
  QStringList parties;
  for (int i = 0; i < book->Items()->Count(); ++i)
    parties << RecordAt(book, i)->GetStringByName("party");
  return parties;
}

// A type of its own thrown from progress callbacks, so the tests tell an abandoned build apart
// from the library's errors.
struct Abandoned {};

}  // namespace

// The old book and its three records give way to the built book and its one record. That record
// moves into the container under the name Book_ID2_1, and the built container is left empty.
TEST(ReplaceBook, TheBuiltBookTakesTheOldOnesPlaceWithItsRecords) {
  rtl::TDataModule container(nullptr);
  container.SetName("PartyData");
  auto* other = new TRefItem(&container);  // not in any book: stays
  other->SetName("Loose");
  BattleBook(container, {"OLD,1,2,3,4", "OLD,5,6,7,8", "OLD,9,0,1,2"});
  auto built = tools::BuildBattleDatabase(Lines({"x,A,B,C,D,E"}), [](const QString&) {});
  TBook* book = tools::ReplaceBook(container, *built, "Book_ID2");
  ASSERT_EQ(book, BookOf(container, "Book_ID2"));
  EXPECT_EQ(Parties(book), QStringList{"A,B,C,D,E"});
  EXPECT_EQ(RecordAt(book, 0)->Owner(), &container);
  EXPECT_EQ(RecordAt(book, 0)->Name(), "Book_ID2_1");
  EXPECT_EQ(built->ComponentCount(), 0);
  // The old records went with their book; the loose one stays, before the new book.
  EXPECT_EQ(container.FindComponent("Book_ID2_2"), nullptr);
  EXPECT_EQ(container.Components().front(), other);
  // The container now holds three components: Loose, the new book and its one record.
  EXPECT_EQ(container.ComponentCount(), 3);
}

// A stray record outside the old book already uses Book_ID2_2, the name the second built record
// would take. The refusal leaves the old book, its formation and all three built components where
// they were.
TEST(ReplaceBook, ANameInUseOutsideTheOldBookIsRefusedBeforeAnythingChanges) {
  rtl::TDataModule container(nullptr);
  auto* stray = new TRefItem(&container);
  stray->SetName("Book_ID2_2");
  TBook* old = BattleBook(container, {"OLD,1,2,3,4"});
  auto built =
      tools::BuildBattleDatabase(Lines({"x,A,B,C,D,E", "x,F,G,H,I,J"}), [](const QString&) {});
  EXPECT_THROW(tools::ReplaceBook(container, *built, "Book_ID2"), rtl::EComponentError);
  EXPECT_EQ(BookOf(container, "Book_ID2"), old);
  EXPECT_EQ(Parties(old), QStringList{"OLD,1,2,3,4"});
  EXPECT_EQ(built->ComponentCount(), 3);
}

TEST(CharaNames, AShortLineKeepsTheRecordsBeforeItAndAnAbandonedImportKeepsNone) {
  rtl::TDataModule container(nullptr);
  auto* book = new TBook(&container);
  book->SetName("Book_ID1");
  auto* existing = new TRefItem(&container);
  book->Add(existing);
  QStringList log;
  auto logged = [&](const QString& name) { log << name; };

  // The second line has two fields, and the error names index 3, the field the name comes from.
  // The record for One stays, and Three is never read.
  rtl::TCsvLines shortLine("a,b,c,One\r\nshort,line\r\na,b,c,Three\r\n");
  try {
    tools::ImportCharaNames(shortLine, *book, container, logged);
    ADD_FAILURE() << "no index error";
  } catch (const rtl::EListError& e) {
    EXPECT_TRUE(e.Message().contains("(3)")) << e.Message().toStdString();
  }
  EXPECT_EQ(log, QStringList{"One"});
  ASSERT_EQ(book->Items()->Count(), 2);
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 1)),
            (QStringList{"TypeName=未決定", "CharaName=One"}));
  EXPECT_TRUE(RecordAt(book, 1)->Selected());

  // A progress report that throws, as an abandoned import or a lack of memory
  // does, takes back every record of this import and the book's counter.
  const quint32 published = book->PublishedID();
  const int components = container.ComponentCount();
  // Throwing after the first, second and third record must all roll back completely.
  for (int stopAt = 1; stopAt <= 3; ++stopAt) {
    rtl::TCsvLines lines("a,b,c,X\r\na,b,c,Y\r\na,b,c,Z\r\n");
    EXPECT_THROW(tools::ImportCharaNames(lines, *book, container, logged,
                                         [stopAt](qint64 done, qint64) {
                                           if (done == stopAt) throw Abandoned{};
                                         }),
                 Abandoned);
    EXPECT_EQ(book->Items()->Count(), 2);
    EXPECT_EQ(container.ComponentCount(), components);
    EXPECT_EQ(book->PublishedID(), published);
  }
}

TEST(CsvBuilds, AThrowingProgressReportLeavesNoBuiltRecordBehind) {
  // Each build owns what it made so far: the unwinding destroys it.
  const std::vector<QStringList> lines = Lines({"x,A,B,C,D,E", "x,F,G,H,I,J"});
  QStringList log;
  // Thrown after the second line is done, so both lines were already built when the unwinding
  // starts.
  auto abandon = [](qint64 done, qint64) {
    if (done == 2) throw Abandoned{};
  };
  EXPECT_THROW(tools::BuildBattleDatabase(
                   lines, [&](const QString& s) { log << s; }, abandon),
               Abandoned);
  // Both formations were logged before the throw, so a line's formation is logged before its
  // progress is reported.
  EXPECT_EQ(log, (QStringList{"A,B,C,D,E", "F,G,H,I,J"}));
  TRefItem* found = nullptr;
  EXPECT_THROW(tools::BuildCharaDatabase(lines, nullptr, found, abandon), Abandoned);
}

// The message names the file the build was reading. An action that does not throw simply runs
// once.
TEST(CsvBuilds, RunningOutOfMemoryBecomesTheBuildsOwnMessage) {
  try {
    tools::WithinMemory("battle.csv", [] { throw std::bad_alloc(); });
    ADD_FAILURE() << "no error";
  } catch (const rtl::EOutOfMemory& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("メモリが足りないため、battle.csv からの作成を中止しました"));
  }
  bool ran = false;
  tools::WithinMemory("chara.csv", [&] { ran = true; });
  EXPECT_TRUE(ran);
}
