// Taking the characters and icon parameters of a friend's character database.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "RecordTexts.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "records/Registration.h"
#include "rtl/errors.h"
#include "rtl/files.h"
#include "tools/FriendIcons.h"

using records::TBook;
using records::TRefItem;

namespace {

// 27 values: a parameter text that matching can use.
QString Para(int seed) {
  // Each seed gives 27 distinct values starting at seed*100 with step seed%7+1. Seed 1 gives 100,
  // 102, …, 152, and seeds 1 to 9 all give different texts.
  QStringList values;
  for (int i = 0; i < 27; ++i) values << QString::number(seed * 100 + i * (seed % 7 + 1));
  return values.join(u',');
}

// A container held by unique_ptr with one book, named "Book_ID1" unless another name is given.
// Records are created in the container and added to the book.
struct TCharaBook {
  std::unique_ptr<rtl::TDataModule> Container = std::make_unique<rtl::TDataModule>(nullptr);
  TBook* Book = nullptr;
  explicit TCharaBook(const QString& bookName = QStringLiteral("Book_ID1")) {
    Book = new TBook(Container.get());
    Book->SetName(bookName);
  }
  // groups "G1/G2/G3"; no para adds no "GazouPara".
  TRefItem* Add(const QString& name, const std::optional<QString>& para = std::nullopt,
                const QString& groups = {}) {
    auto* record = new TRefItem(Container.get());
    Book->Add(record);
    if (!groups.isEmpty()) {
      // The three parts separated by '/' become CharaIdx1 to CharaIdx3 in order.
      const QStringList g = groups.split(u'/');
      record->AddDocument("CharaIdx1", g[0]);
      record->AddDocument("CharaIdx2", g[1]);
      record->AddDocument("CharaIdx3", g[2]);
    }
    record->AddDocument("CharaName", name);
    // nullopt leaves out "GazouPara" entirely, while an empty QString adds it with an empty text,
    // as Theta needs.
    if (para) record->AddDocument("GazouPara", *para);
    return record;
  }
  TRefItem* Find(const QString& name) const {
    return dynamic_cast<TRefItem*>(Book->FindChildByText("CharaName", name));
  }
  int Count() const { return Book->Items()->GetCount(); }
  TRefItem* At(int i) const { return dynamic_cast<TRefItem*>(Book->Items()->GetItem(i)); }
};

// The player's book and a friend's with every kind of character: the same
// parameters, missing ones, broken ones, different ones, new characters.
class FriendBooks : public ::testing::Test {
 protected:
  TCharaBook own, theirs;
  const QString p1 = Para(1), p2 = Para(2), p3 = Para(3), p4 = Para(4), p5 = Para(5), p6 = Para(6),
                p7 = Para(7), p8 = Para(8), p9 = Para(9);
  // Expected sorting: Beta (missing) and Gamma (broken) are taken; Delta conflicts; Alpha, Iota
  // (same values with a plus sign), Epsilon (friend broken) and Theta (friend has three values)
  // change nothing. Zeta, Eta and alpha are added, while the second Beta and the nameless record
  // are ignored.
  void SetUp() override {
    own.Add("Alpha", p1);                // taught the same by both
    own.Add("Beta");                     // not taught
    own.Add("Gamma", QString("1,2,x"));  // broken text
    own.Add("Delta", p4);                // taught differently
    own.Add("Epsilon", p5);              // the friend's text is broken
    own.Add("Theta", QString());         // empty text; the friend's has 3 values only
    own.Add("Iota", p9);                 // the same values written with a plus sign by the friend

    theirs.Add("Alpha", p1);
    theirs.Add("Beta", p2, "A/X/P");
    theirs.Add("Gamma", p3);
    theirs.Add("Delta", p6);
    theirs.Add("Epsilon", QString("1,2,3"));
    theirs.Add("Theta", QString("1,2,3"));
    theirs.Add("Iota", "+" + p9);
    theirs.Add("Zeta", p7, "B/Y/R");           // only the friend has it, taught
    theirs.Add("Eta", std::nullopt, "B/Y/R");  // only the friend has it, not taught
    theirs.Add("alpha", p8);                   // another letter case is another name
    theirs.Add("Beta", p8);                    // hidden by the first Beta
    theirs.Add("", p8);                        // nameless
  }
  // This dereferences Find's result, so it is only called for names in the player's book.
  QString ParaOf(const QString& name) const { return own.Find(name)->GetStringByName("GazouPara"); }
};

// Added keeps the friend's order: Zeta, Eta, alpha.
TEST_F(FriendBooks, PlanSortsEveryCharacterByTheRule) {
  const tools::TFriendIconsPlan plan = tools::PlanFriendIcons(*own.Book, *theirs.Book);
  QStringList taken, conflicts, added;
  for (const auto& t : plan.Taken) taken << t.Own->GetStringByName("CharaName");
  for (const auto& t : plan.Conflicts) conflicts << t.Own->GetStringByName("CharaName");
  for (const auto* r : plan.Added) added << r->GetStringByName("CharaName");
  EXPECT_EQ(taken, QStringList({"Beta", "Gamma"}));
  EXPECT_EQ(conflicts, QStringList({"Delta"}));
  EXPECT_EQ(added, QStringList({"Zeta", "Eta", "alpha"}));
}

TEST_F(FriendBooks, KeepingOwnParametersTakesMissingOnesAndAppendsNewCharacters) {
  const int before = own.Count();
  // With false the conflict is kept. Counts: taken 2 (Beta, Gamma), kept 1 (Delta), added 3, of
  // which 2 have parameters (Zeta and alpha; Eta has none).
  const tools::TFriendIconsCounts counts = tools::ApplyFriendIcons(
      tools::PlanFriendIcons(*own.Book, *theirs.Book), *own.Book, *own.Container, false);
  EXPECT_EQ(counts.Taken, 2);
  EXPECT_EQ(counts.Kept, 1);
  EXPECT_EQ(counts.Replaced, 0);
  EXPECT_EQ(counts.Added, 3);
  EXPECT_EQ(counts.AddedWithParams, 2);

  EXPECT_EQ(ParaOf("Alpha"), p1);
  EXPECT_EQ(ParaOf("Beta"), p2);
  EXPECT_EQ(ParaOf("Gamma"), p3);  // the broken text is repaired
  EXPECT_EQ(ParaOf("Delta"), p4);
  EXPECT_EQ(ParaOf("Epsilon"), p5);
  EXPECT_EQ(ParaOf("Theta"), QString());
  EXPECT_EQ(ParaOf("Iota"), p9);
  // Taking parameters changes nothing else of the record.
  EXPECT_EQ(testsupport::NamedTexts(own.Find("Beta")),
            QStringList({"TypeName=未決定", "CharaName=Beta", QStringLiteral("GazouPara=") + p2}));

  ASSERT_EQ(own.Count(), before + 3);
  // Added records go after the existing seven, so Zeta has ID 8 and name Book_ID1_8. It is
  // selected and keeps its group indices.
  const TRefItem* zeta = own.At(before);
  EXPECT_EQ(testsupport::NamedTexts(zeta),
            QStringList({"TypeName=未決定", "CharaIdx1=B", "CharaIdx2=Y", "CharaIdx3=R",
                         "CharaName=Zeta", QStringLiteral("GazouPara=") + p7}));
  EXPECT_TRUE(zeta->Selected());
  EXPECT_EQ(zeta->ID(), static_cast<quint32>(before + 1));
  EXPECT_EQ(zeta->Name(), QStringLiteral("Book_ID1_%1").arg(before + 1));
  EXPECT_EQ(testsupport::NamedTexts(own.At(before + 1)),
            QStringList(
                {"TypeName=未決定", "CharaIdx1=B", "CharaIdx2=Y", "CharaIdx3=R", "CharaName=Eta"}));
  EXPECT_EQ(own.At(before + 2)->GetStringByName("CharaName"), QStringLiteral("alpha"));
  EXPECT_EQ(own.At(before + 2)->GetStringByName("GazouPara"), p8);
}

TEST_F(FriendBooks, ChoosingTheFriendsParametersReplacesOnlyTheConflicts) {
  // true swaps only Delta's parameters for the friend's. Epsilon and Iota, which were never
  // conflicts, stay as they were.
  const tools::TFriendIconsCounts counts = tools::ApplyFriendIcons(
      tools::PlanFriendIcons(*own.Book, *theirs.Book), *own.Book, *own.Container, true);
  EXPECT_EQ(counts.Kept, 0);
  EXPECT_EQ(counts.Replaced, 1);
  EXPECT_EQ(ParaOf("Delta"), p6);
  EXPECT_EQ(ParaOf("Epsilon"), p5);
  EXPECT_EQ(ParaOf("Iota"), p9);
}

TEST_F(FriendBooks, ASecondImportOfTheSameFileFindsNothingToDo) {
  tools::ApplyFriendIcons(tools::PlanFriendIcons(*own.Book, *theirs.Book), *own.Book,
                          *own.Container, true);
  // After applying, every difference is settled, so a new plan from the same friend book is empty.
  EXPECT_TRUE(tools::PlanFriendIcons(*own.Book, *theirs.Book).Empty());
}

TEST(FriendConflictQuestion, NamesTheCharactersAndSaysThatNoKeepsTheOwn) {
  TCharaBook own, theirs;
  // Para(1) and Para(2) differ, so all twelve characters conflict.
  for (int i = 0; i < 12; ++i) {
    own.Add(QStringLiteral("C%1").arg(i), Para(1));
    theirs.Add(QStringLiteral("C%1").arg(i), Para(2));
  }
  // The question gives the total ("12 体"), names the first ten (C0, C1, …), sums up the remaining
  // two ("ほか 2 体") and says that answering no keeps the player's own parameters.
  const QString question =
      tools::FriendConflictQuestion(tools::PlanFriendIcons(*own.Book, *theirs.Book));
  EXPECT_TRUE(question.contains(QStringLiteral("12 体"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("C0、C1"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("ほか 2 体"))) << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("C10"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("「いいえ」"))) << question.toStdString();
}

// ------------------------------------------------------------------ files

class FriendFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Registers the record classes and TDataModule before each test, which reading a stored
  // container relies on.
  void SetUp() override {
    records::RegisterRecordClasses();
    rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo()});
  }
  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = dir.filePath(name);
    // The file closes when Write returns, so the bytes are on disk before the test reads them.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
};

// The stored form of a container whose "Book_ID1" book holds one parameterized record, the shape a
// friend's character file has.
QByteArray CharaFileBytes() {
  TCharaBook book;
  book.Add("Alpha", Para(1), "A/X/P");
  return persistence::ComponentToResource(book.Container.get());
}

TEST_F(FriendFile, ACharacterDatabaseIsReadWithItsBook) {
  const QString path = Write("Chara (1).dfm", CharaFileBytes());
  const auto container = tools::ReadFriendCharaFile(path);
  const TBook* book = records::FindBook(container.get(), "Book_ID1");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Items()->GetCount(), 1);
}

// label also names the test instance, bytes builds the file contents, and says is the description
// the refusal must contain.
struct TRefusal {
  const char* label;
  QByteArray (*bytes)();
  const char* says;  // what the message says the file is
};

// Bytes cut at 21 split a real file into its header and the rest: "bare stream" drops the header,
// "header without stream" keeps only the header plus junk, and "cut short" loses the last 20
// bytes.
const TRefusal kRefusals[] = {
    {"battle database",
     [] { return persistence::ComponentToResource(TCharaBook("Book_ID2").Container.get()); },
     "編成データベース"},
    {"empty file", [] { return QByteArray(); }, "空のファイル"},
    {"png picture", [] { return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x'); },
     "PNG 画像"},
    {"text", [] { return QByteArray("Alpha,Beta\r\n"); }, "データベースのファイルではありません"},
    {"bare stream", [] { return CharaFileBytes().mid(21); },
     "データベースのファイルではありません"},
    {"header without stream", [] { return CharaFileBytes().left(21) + QByteArray("XXXXXXXX"); },
     "データベースのファイルではありません"},
    {"no book",
     [] { return persistence::ComponentToResource(TCharaBook("Other").Container.get()); },
     "キャラクターデータベースが入っていません"},
    {"cut short", [] { return CharaFileBytes().chopped(20); }, "壊れています"},
};

class FriendFileRefusals : public FriendFile, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(FriendFileRefusals, SaysWhatTheFileIsAndNamesIt) {
  const QString path = Write("friend.dfm", GetParam().bytes());
  try {
    tools::ReadFriendCharaFile(path);
    FAIL() << "not refused";
  } catch (const rtl::EGeneralError& error) {
    // Every refusal names the file as ShownPath presents it and says what kind of file it is.
    EXPECT_TRUE(error.Message().contains(rtl::ShownPath(path))) << error.what();
    EXPECT_TRUE(error.Message().contains(QString::fromUtf8(GetParam().says))) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FriendFileRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) {
                           // Test names allow only letters, digits and underscores, so "battle
                           // database" becomes "battle_database".
                           std::string name;
                           for (const char* p = info.param.label; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A huge file is refused from its first bytes: the whole read never starts.
TEST_F(FriendFile, AHugeFileOfJunkIsNeverReadWhole) {
  // One file starts with junk, the other with a real file's first 21 bytes plus four more. Both
  // are then grown to 2^28 = 268,435,456 bytes.
  const QByteArray header = CharaFileBytes().left(21) + QByteArray("TPF0");
  for (const QByteArray& start : {QByteArray("junk"), header}) {
    const QString path = Write("huge.dfm", start);
    ASSERT_TRUE(QFile::resize(path, qint64(1) << 28));  // 256 MiB, sparse
    bool readWhole = false;
    // The callback would mark a whole-file read, so the refusal must come from the first bytes,
    // before any progress is reported.
    EXPECT_THROW(tools::ReadFriendCharaFile(path, [&](qint64, qint64) { readWhole = true; }),
                 rtl::EGeneralError);
    EXPECT_FALSE(readWhole);
  }
}

}  // namespace
