// Loads that never trust damage: a database whose end was filled with zeros is
// recovered from its backups like any damaged one, a backup the disk will not
// read is passed over and kept, and a request to end the program during the
// load ends it without writing or rotating anything.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <map>

#include "DatabaseTestSupport.h"
#include "app/lifecycle/SignalClose.h"
#include "rtl/files.h"

namespace {

using namespace apptest;

std::map<QString, QByteArray> Snapshot(const TAppFolder& folder) {
  std::map<QString, QByteArray> files;
  for (const QString& name : folder.Files()) files[name] = folder.Read(name);
  return files;
}

// Makes the reads of the files that the predicate picks fail as a disk would.
class ReadFaults {
 public:
  explicit ReadFaults(std::function<bool(const QString& name)> fails)
      : FPrevious(rtl::SetFileFaultHook([fails](rtl::FileStep step, const QString& path) {
          return step == rtl::FileStep::Read && fails(QFileInfo(path).fileName());
        })) {}
  ~ReadFaults() { rtl::SetFileFaultHook(FPrevious); }

 private:
  rtl::FileFaultHook FPrevious;
};

QByteArray ZeroFilledFrom(const QByteArray& file, qsizetype cut) {
  return file.left(cut) + QByteArray(file.size() - cut, '\0');
}

// How many records the book of a database file holds, counted through the reader.
int RecordsIn(const TAppFolder& folder, const QString& name, const char* bookName) {
  return static_cast<int>(
      FileTexts(folder.File(name), QLatin1String(bookName), QStringLiteral("TypeName")).size());
}

struct DatabaseKind {
  const char* label;
  const char* main;
  const char* book;
  const char* backups;  // the backups a close writes, in a space-separated list
};

const DatabaseKind kKinds[] = {
    {"battles", "Party.dfm", "Book_ID2", "Party.bak party.ba1 party.ba2 party.ba3"},
    {"characters", "Chara.dfm", "Book_ID1", "chara.bak chara.ba1 chara.ba2"},
};

constexpr int kRecords = 50;

// Three runs that each close: the database and every backup hold kRecords
// records (battles with their remarks, characters with taught parameters).
void MakeFullFolder(const TAppFolder& folder) {
  for (int run = 0; run < 3; ++run) {
    TTestForm form(folder);
    form->show();
    for (int i = 0; run == 0 && i < kRecords; ++i) {
      AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("A,B,C,D,%1").arg(i))
          ->AddDocument(QStringLiteral("Bikou"), QStringLiteral("won with F,G,H,I,%1").arg(i));
      AddRecord(form->CharaContainer, form->DBook, kCharaName, QStringLiteral("Chara%1").arg(i))
          ->AddDocument(QStringLiteral("GazouPara"), QStringLiteral("1,2,3,%1").arg(i));
    }
    ASSERT_TRUE(form->close());
  }
}

class ZeroFilledDatabase : public ::testing::TestWithParam<DatabaseKind> {};

// Every cut of the file the program wrote, filled up with zeros, is refused by
// the reader wherever the zeros change the file.
TEST_P(ZeroFilledDatabase, IsRefusedAtEveryCutPoint) {
  const DatabaseKind& kind = GetParam();
  TAppFolder folder;
  MakeFullFolder(folder);
  const QByteArray file = folder.Read(kind.main);
  int cuts = 0;
  for (qsizetype cut = 0; cut < file.size(); ++cut) {
    const QByteArray padded = ZeroFilledFrom(file, cut);
    if (padded == file) continue;
    rtl::TDataModule container(nullptr);
    EXPECT_THROW(persistence::ResourceToComponent(padded, &container), rtl::Exception)
        << "cut at " << cut << " of " << file.size();
    ++cuts;
  }
  EXPECT_GT(cuts, 1000);
}

// The start recovers from the copy, names the file and why in plain words, and
// three closes later every backup still holds every record.
TEST_P(ZeroFilledDatabase, LoadsTheCopyAndKeepsEveryBackupWholeThroughThreeCloses) {
  const DatabaseKind& kind = GetParam();
  const QStringList backups = QString::fromLatin1(kind.backups).split(u' ');
  TAppFolder folder;
  MakeFullFolder(folder);
  const QByteArray file = folder.Read(kind.main);
  for (const double at : {0.1, 0.5, 0.93}) {
    SCOPED_TRACE(at);
    const QByteArray padded = ZeroFilledFrom(file, static_cast<qsizetype>(file.size() * at));
    folder.Write(kind.main, padded);
    for (int close = 1; close <= 3; ++close) {
      TTestForm form(folder);
      form->show();
      if (close == 1) {
        ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
        const QString& text = form.Dialogs->Messages[0];
        EXPECT_TRUE(text.startsWith(QLatin1String(kind.main) + QStringLiteral("（")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("が壊れていて、読み込めませんでした")));
        EXPECT_TRUE(text.contains(
            QStringLiteral("代わりにバックアップ %1 を読み込みました").arg(backups[0])));
        // The reader's technical reason (where the zeros begin, or the
        // property the cut fell in) is a detail, not the message.
        ASSERT_EQ(form.Dialogs->MessageDetails.size(), 1u);
        const QString& details = form.Dialogs->MessageDetails[0];
        EXPECT_TRUE(details.startsWith(QLatin1String(kind.main) + QStringLiteral(": ")))
            << details.toStdString();
        EXPECT_FALSE(text.contains(details.mid(details.indexOf(u' ') + 1)));
      } else {
        EXPECT_TRUE(form.Dialogs->Messages.empty());
      }
      ASSERT_TRUE(form->close());
      for (const QString& name : QStringList{kind.main} + backups) {
        if (folder.Exists(name)) {
          EXPECT_EQ(RecordsIn(folder, name, kind.book), kRecords) << name.toStdString();
        }
      }
    }
  }
  // The damaged files are kept aside, never deleted.
  int aside = 0;
  for (const QString& name : folder.Files())
    aside += name.startsWith(QLatin1String(kind.main) + QStringLiteral(".damaged-"));
  EXPECT_EQ(aside, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZeroFilledDatabase, ::testing::ValuesIn(kKinds), LabelName());

// The valid files the program writes, and those other writers leave with a
// few bytes of alignment, still read.
TEST(ZeroFilledDatabase, AFileWithAlignmentBytesStillReads) {
  TAppFolder folder;
  MakeFullFolder(folder);
  folder.Write("Party.dfm", folder.Read("Party.dfm") + QByteArray(3, '\0'));
  TTestForm form(folder);
  form->show();
  EXPECT_TRUE(form.Dialogs->Messages.empty());
  EXPECT_EQ(BookTexts(form->BBook, kParty).size(), kRecords);
}

// ------------------------------------------------------- unreadable backups

TEST(UnreadableBackup, IsPassedOverAndNeverWrittenOver) {
  TAppFolder folder;
  for (int run = 1; run <= 3; ++run) RunProgram(folder, run);
  // Party.bak holds P1..P3, party.ba1 P1..P2.
  folder.Write("Party.dfm", ZeroFilledFrom(folder.Read("Party.dfm"), 60));
  const QByteArray unreadable = folder.Read("Party.bak");
  {
    ReadFaults eio([](const QString& name) { return name == QStringLiteral("Party.bak"); });
    TTestForm form(folder);
    form->show();
    ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
    const QString& text = form.Dialogs->Messages[0];
    EXPECT_TRUE(text.contains(QStringLiteral("Party.bak はディスクから読み取れなかった")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("上書きせずに残します")));
    EXPECT_TRUE(text.contains(QStringLiteral("代わりにバックアップ party.ba1 を読み込みました")));
    EXPECT_TRUE(form.Dialogs->MessageDetails[0].contains(QStringLiteral("Party.bak: ")));
    EXPECT_EQ(BookTexts(form->BBook, kParty), Upto("P", 2));
    AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("new"));
    ASSERT_TRUE(form->close());
  }
  EXPECT_EQ(folder.Read("Party.bak"), unreadable);
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 2) << QStringLiteral("new"));
  EXPECT_EQ(PartyFile(folder, "party.ba1"), Upto("P", 2));
}

// ------------------------------------------------- an end during the load

// The request arrives while the file is being read: the load gives way at its
// next step, the program ends, and no file is written, moved or rotated.
TEST(EndDuringLoad, EndsWithoutWritingAnything) {
  for (const QString& reading : {QStringLiteral("Chara.dfm"), QStringLiteral("Party.dfm")}) {
    SCOPED_TRACE(reading.toStdString());
    TAppFolder folder;
    for (int run = 1; run <= 2; ++run) RunProgram(folder, run);
    const std::map<QString, QByteArray> before = Snapshot(folder);
    std::optional<int> exitStatus;
    {
      TTestForm form(folder);
      app::TSignalCloser closer([&form] { return form->CloseForSignal(); },
                                [&exitStatus](int status) { exitStatus = status; });
      bool requested = false;
      ReadFaults signal([&](const QString& name) {
        if (name == reading && !requested) {
          requested = true;
          RequestEnd();
        }
        return false;
      });
      form->show();
      EXPECT_TRUE(requested);
      ASSERT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 5000));
      EXPECT_TRUE(form.Dialogs->Messages.empty());
      EXPECT_TRUE(form.Dialogs->Errors.empty());
    }
    EXPECT_EQ(*exitStatus, 0);
    EXPECT_EQ(Snapshot(folder), before);
  }
}

}  // namespace
