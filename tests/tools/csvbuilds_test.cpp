#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "RecordTexts.h"
#include "records/Book.h"
#include "rtl/ansi.h"
#include "rtl/commasplit.h"
#include "rtl/errors.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

using namespace records;

namespace {

std::vector<QStringList> Lines(std::initializer_list<QString> lines) {
  std::vector<QStringList> out;
  for (const QString& line : lines) out.push_back(rtl::SplitCommaStrict(line));
  return out;
}

std::vector<QStringList> LinesOf(const std::vector<const char*>& lines) {
  std::vector<QStringList> out;
  for (const char* line : lines) out.push_back(rtl::SplitCommaStrict(QString::fromUtf8(line)));
  return out;
}

TBook* BookOf(rtl::TDataModule& container, const QString& name) {
  return dynamic_cast<TBook*>(container.FindComponent(name));
}

TRefItem* RecordAt(TBook* book, int i) { return dynamic_cast<TRefItem*>(book->Items()->Items(i)); }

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

TEST_F(CurrentBook, BuildsOneRecordPerLineWithParametersCarriedOver) {
  Chara("Alpha")->AddDocument("GazouPara", "1,2,3");
  Chara("Beta");  // no parameters yet
  records::TRefItem* found = new TRefItem(&container);  // not in the book: the build sets it
  const auto container = tools::BuildCharaDatabase(
      Lines({"A,X,P,Alpha", "A,X,Q,Beta,memo", "\"A,B\",X,P,Gamma", "A,X,P,", "A,X,P,Alpha "}), book,
      found);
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
  EXPECT_EQ(RecordAt(built, 3)->FindText("CharaName")->Strings()->Count(), 0);
  // The untrimmed field never finds the trimmed name.
  EXPECT_EQ(RecordAt(built, 4)->FindText("GazouPara"), nullptr);
  EXPECT_EQ(found, nullptr);  // the last line's search
  EXPECT_EQ(book->Items()->Count(), 2);  // the current book is untouched
}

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
    TRefItem* found = nullptr;
    const auto container = tools::BuildCharaDatabase(lines, book, found);
    TBook* built = BookOf(*container, "Book_ID1");
    for (int i = 0; i < built->Items()->Count(); ++i) {
      if (RecordAt(built, i)->GetStringByName("CharaName") == "Alpha") {
        EXPECT_EQ(RecordAt(built, i)->GetStringByName("GazouPara"), c.alphaParameters);
      }
    }
    EXPECT_EQ(found, c.lastFound) << c.lines.join('|').toStdString();
  }
}

TEST_F(CurrentBook, ALineWithTooFewFieldsStopsTheBuild) {
  records::TRefItem* alpha = Chara("Alpha");
  records::TRefItem* const before = new TRefItem(&container);  // not in the book
  struct Case {
    std::vector<const char*> lines;
    const char* index;                // of the first missing field
    records::TRefItem* found;         // the search of the line before the short one
  } cases[] = {
      {{"A,X,P,Alpha", "A,X"}, "(2)", alpha},
      {{"A,X,P,Alpha", ""}, "(0)", alpha},
      {{"A,X,P,Alpha", "A,X,P,Nobody", "A,X,P"}, "(3)", nullptr},
      {{"A"}, "(1)", before},  // no search ran: unchanged
  };
  for (const Case& c : cases) {
    records::TRefItem* found = before;
    try {
      tools::BuildCharaDatabase(LinesOf(c.lines), book, found);
      ADD_FAILURE() << c.index;
    } catch (const rtl::EListError& e) {
      EXPECT_TRUE(e.Message().contains(c.index)) << e.Message().toStdString();
    }
    EXPECT_EQ(found, c.found) << c.index;
  }
}

TEST(CsvFiles, Utf8WithMarkAndCodePage932GiveTheSameDatabase) {
  QTemporaryDir dir;
  const QString text = QStringLiteral("剣士,前衛,火,アルファ\r\n魔法,後衛,水,ベータ\r\n");
  const QByteArray cp932 = rtl::EncodeAnsi(text);
  const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  QStringList dumps;
  for (const QByteArray& bytes : {cp932, utf8}) {
    QFile f(dir.filePath("chara.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    records::TRefItem* found = nullptr;
    const auto container = tools::BuildCharaDatabase(rtl::ReadCsvFile(f.fileName()), nullptr, found);
    TBook* built = BookOf(*container, "Book_ID1");
    ASSERT_EQ(built->Items()->Count(), 2);
    dumps << testsupport::NamedTexts(RecordAt(built, 0)).join("|") + testsupport::NamedTexts(RecordAt(built, 1)).join("|");
  }
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_TRUE(dumps[0].contains("CharaName=アルファ"));
}

TEST(BattleImport, FormationAndRemarksFromFields) {
  rtl::TDataModule container(nullptr);
  auto* book = new TBook(&container);
  book->SetName("Book_ID2");
  QStringList log;
  tools::ImportBattleLines(Lines({"x,A,B,C,D,E,go first", "x,A,B,C,D,E,one,two", "x,A,B,C,D,E",
                                  "x,A,B,C,D,E,\"one,two\""}),
                           *book, container, [&](const QString& s) { log << s; });
  EXPECT_EQ(log, QStringList(4, "A,B,C,D,E"));
  ASSERT_EQ(book->Items()->Count(), 4);
  EXPECT_EQ(testsupport::NamedTexts(RecordAt(book, 0)),
            (QStringList{"TypeName=未決定", "party=A,B,C,D,E", "Bikou=go first,"}));
  EXPECT_EQ(RecordAt(book, 1)->GetStringByName("Bikou"), "one,two,");
  EXPECT_EQ(RecordAt(book, 2)->FindText("Bikou")->Strings()->Count(), 0);
  EXPECT_EQ(RecordAt(book, 3)->GetStringByName("Bikou"), "one,two,");
  EXPECT_TRUE(RecordAt(book, 0)->Selected());
  EXPECT_THROW(tools::ImportBattleLines(Lines({"x,A,B,C,D"}), *book, container,
                                        [](const QString&) {}),
               rtl::EListError);
  EXPECT_EQ(book->Items()->Count(), 4);
}

TEST(BattleImport, EveryLineIsCheckedBeforeAnyRecordIsMade) {
  rtl::TDataModule container(nullptr);
  auto* book = new TBook(&container);
  struct Case {
    std::vector<const char*> lines;
    const char* index;  // of the first missing field of the first short line
  } cases[] = {
      {{"x,A,B,C,D,E", "x,A,B,C,D"}, "(5)"},
      {{"x,A,B,C,D,E", "", "x,A,B,C,D,E"}, "(1)"},
      {{"x,A,B,C,D,E", "x,A,B"}, "(3)"},
  };
  for (const Case& c : cases) {
    QStringList log;
    try {
      tools::ImportBattleLines(LinesOf(c.lines), *book, container, [&](const QString& s) { log << s; });
      ADD_FAILURE() << c.index;
    } catch (const rtl::EListError& e) {
      EXPECT_TRUE(e.Message().contains(c.index)) << e.Message().toStdString();
    }
    EXPECT_EQ(book->Items()->Count(), 0) << c.index;
    EXPECT_TRUE(log.isEmpty()) << c.index;
  }
}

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
    EXPECT_EQ(testsupport::NamedTexts(r), (QStringList{"TypeName=未決定", QString("party=A,B,C,D,%1").arg(i),
                                     "Bikou=remark"}));
    rtl::TMemoryStream out;
    r->GetRichTextByName("PartyImage", out);
    EXPECT_EQ(out.Bytes(), shots[i]);
    EXPECT_EQ(r->Binaries()->Count(), 1);
  }
}

TEST(CsvProgress, EveryLineAndRecordDoneIsReported) {
  const std::vector<QStringList> lines = Lines({"x,A,B,C,D,E", "x,F,G,H,I,J", "x,K,L,M,N,O"});
  const std::vector<std::pair<qint64, qint64>> expected{{1, 3}, {2, 3}, {3, 3}};
  std::vector<std::pair<qint64, qint64>> reports;
  auto report = [&](qint64 done, qint64 total) { reports.emplace_back(done, total); };
  TRefItem* found = nullptr;
  tools::BuildCharaDatabase(lines, nullptr, found, report);
  EXPECT_EQ(reports, expected);
  reports.clear();
  rtl::TDataModule container(nullptr);
  auto* book = new TBook(&container);
  tools::ImportBattleLines(lines, *book, container, [](const QString&) {}, report);
  EXPECT_EQ(reports, expected);
  reports.clear();
  tools::MakeRenumberedCopy(*book, report);
  EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}
