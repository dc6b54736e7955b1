// The two database files: load with the fallback import, writes at close with
// the backup rotation, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "DatabaseTestSupport.h"
#include "app/window/Controls.h"
#include "battles/BattleIndex.h"
#include "rtl/files.h"
#include "tools/CsvBuilds.h"

namespace {

using namespace apptest;

// One first start in a fresh folder: the character CSV's file name and bytes, and the character
// names expected in the book.
struct FirstStartCase {
  const char* label;
  const char* csvName;  // null: no character list
  const char* csv;
  // The names in file order. They are expected in the character book, appended to Memo1 and
  // written to Chara.dfm.
  QStringList names;
};

// These cases show the import's rules. A heading line is imported like any other. Both CRLF and LF
// line ends are accepted, and the file name is matched regardless of case. The name is the fourth
// field: a quoted field keeps its comma, and later fields are ignored. The literal is split after
// the byte-order mark bytes because the following 'a' is a hex digit and would otherwise join the
// last \x escape.
const FirstStartCase kFirstStarts[] = {
    {"no character list", nullptr, "", {}},
    {"two characters", "chara.csv", "g1,g2,g3,Alpha\r\ng1,g2,g4,Beta\r\n", {"Alpha", "Beta"}},
    {"heading is imported",
     "chara.csv",
     "Idx1,Idx2,Idx3,Name\r\na,b,c,アリス\n",
     {"Name", "アリス"}},
    {"name spelt in capitals", "CHARA.CSV", "a,b,c,Gamma", {"Gamma"}},
    {"byte-order mark and quotes",
     "chara.csv",
     "\xEF\xBB\xBF"
     "a,b,c,\"D,E\",more\r\n",
     {"D,E"}},
};

class FirstStart : public ::testing::TestWithParam<FirstStartCase> {};

TEST_P(FirstStart, ImportsTheCharacterListAndWritesTwoFilesPerDatabase) {
  const FirstStartCase& c = GetParam();
  TAppFolder folder;
  if (c.csvName) folder.Write(QString::fromLatin1(c.csvName), c.csv);
  // After close: each database and its .bak copy, the settings file, and the CSV if one was
  // written.
  QStringList expectedFiles{"Chara.dfm", "Party.bak", "Party.dfm", "VeldaProject1.ini",
                            "chara.bak"};
  if (c.csvName) expectedFiles << QString::fromLatin1(c.csvName);
  {
    TTestForm form(folder);
    const QString memoBefore = form->Memo1->toPlainText();
    // Showing the window is what loads both databases, imports the CSV and fills Memo1.
    form->show();
    ASSERT_NE(form->DBook, nullptr);
    ASSERT_NE(form->BBook, nullptr);
    EXPECT_EQ(form->DBook->Owner(), form->CharaContainer);
    EXPECT_EQ(form->BBook->Owner(), form->PartyContainer);
    EXPECT_EQ(form->DBook->Name(), QStringLiteral("Book_ID1"));
    EXPECT_EQ(form->BBook->Name(), QStringLiteral("Book_ID2"));
    EXPECT_EQ(BookTexts(form->DBook, kCharaName), c.names);
    EXPECT_EQ(form->BBook->Items()->GetCount(), 0);
    // Each imported record belongs to CharaContainer and is selected. It holds exactly two items:
    // TypeName=未決定 first, then the name. GetTextByItemNumber returns false past the last item.
    for (int i = 0; i < form->DBook->Items()->GetCount(); ++i) {
      auto* record = dynamic_cast<records::TRefItem*>(form->DBook->Items()->GetItem(i));
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->Owner(), form->CharaContainer);
      EXPECT_TRUE(record->Selected());
      QString name, data;
      ASSERT_TRUE(record->GetTextByItemNumber(0, name, data));
      EXPECT_EQ(name + u'=' + data, QStringLiteral("TypeName=未決定"));
      ASSERT_TRUE(record->GetTextByItemNumber(1, name, data));
      EXPECT_EQ(name, kCharaName);
      EXPECT_FALSE(record->GetTextByItemNumber(2, name, data));
    }
    // Memo1 keeps its start-up lines and gains one line per imported name; with no names it is
    // unchanged.
    QStringList memo = memoBefore.split(u'\n');
    memo << c.names;
    EXPECT_EQ(form->Memo1->toPlainText().split(u'\n'), memo);
    ASSERT_TRUE(form->close());
    EXPECT_EQ(form->CharaContainer, nullptr);
    EXPECT_EQ(form->DBook, nullptr);
    EXPECT_TRUE(form.Dialogs->Errors.empty());
  }
  expectedFiles.sort();
  EXPECT_EQ(folder.Files(), expectedFiles);
  EXPECT_EQ(CharaFile(folder, "Chara.dfm"), c.names);
  EXPECT_EQ(folder.Read("chara.bak"), folder.Read("Chara.dfm"));
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstStart, ::testing::ValuesIn(kFirstStarts),
                         apptest::LabelName());

// Each run leaves databases holding the records up to that run, and the .bak copy matches the file
// just written. The character backups keep two earlier generations and the party backups three.
// For example, after run 4, chara.ba2 holds Upto("C", 2) and party.ba3 holds Upto("P", 1).
TEST(BackupRotation, BackupsHoldTheDatabasesOfThePreviousRuns) {
  TAppFolder folder;
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE(run);
    RunProgram(folder, run);
    EXPECT_EQ(CharaFile(folder, "Chara.dfm"), Upto("C", run));
    EXPECT_EQ(folder.Read("chara.bak"), folder.Read("Chara.dfm"));
    EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", run));
    EXPECT_EQ(folder.Read("Party.bak"), folder.Read("Party.dfm"));
    const std::pair<const char*, int> charaBackups[] = {{"chara.ba1", 1}, {"chara.ba2", 2}};
    for (const auto& [name, age] : charaBackups) {
      // A backup with age k exists only from run k + 1 on.
      ASSERT_EQ(folder.Exists(name), run > age) << name;
      if (run > age) {
        EXPECT_EQ(CharaFile(folder, name), Upto("C", run - age)) << name;
      }
    }
    const std::pair<const char*, int> partyBackups[] = {
        {"party.ba1", 1}, {"party.ba2", 2}, {"party.ba3", 3}};
    for (const auto& [name, age] : partyBackups) {
      ASSERT_EQ(folder.Exists(name), run > age) << name;
      if (run > age) {
        EXPECT_EQ(PartyFile(folder, name), Upto("P", run - age)) << name;
      }
    }
  }
}

// Files respelled in another letter case are found, read and rewritten under their existing
// spelling, with no default-spelled duplicate. New backups still get the lower-case names.
TEST(Load, FileNamesIgnoreLetterCase) {
  TAppFolder folder;
  RunProgram(folder, 1);
  ASSERT_TRUE(folder.Respell("Chara.dfm", "chara.DFM"));
  ASSERT_TRUE(folder.Respell("Party.dfm", "PARTY.dfm"));
  ASSERT_TRUE(folder.Respell("chara.bak", "Chara.Bak"));
  RunProgram(folder, 2);
  const QStringList files = folder.Files();
  for (const char* name : {"chara.DFM", "PARTY.dfm", "Chara.Bak", "chara.ba1", "party.ba1"})
    EXPECT_TRUE(files.contains(QString::fromLatin1(name))) << name;
  for (const char* name : {"Chara.dfm", "Party.dfm", "chara.bak"})
    EXPECT_FALSE(files.contains(QString::fromLatin1(name))) << name;
  EXPECT_EQ(CharaFile(folder, "chara.DFM"), Upto("C", 2));
  EXPECT_EQ(PartyFile(folder, "PARTY.dfm"), Upto("P", 2));
  EXPECT_EQ(CharaFile(folder, "chara.ba1"), Upto("C", 1));
}

// After a reload, DChara is looked up again by name in the new book, so it points at the reloaded
// record rather than the old one.
TEST(Load, ReloadFindsThePickedCharacterAgainByName) {
  TAppFolder folder;
  folder.Write("chara.csv", "a,b,c,Alpha\r\na,b,c,Beta\r\n");
  TTestForm form(folder);
  form->show();
  form->DChara = dynamic_cast<records::TRefItem*>(
      form->DBook->FindChildByText(kCharaName, QStringLiteral("Beta")));
  ASSERT_NE(form->DChara, nullptr);
  ASSERT_TRUE(form->Guard([&] { form->LoadingExecute(form.Form.get()); }));
  ASSERT_NE(form->DChara, nullptr);
  EXPECT_EQ(form->DChara, form->DBook->FindChildByText(kCharaName, QStringLiteral("Beta")));
  EXPECT_EQ(form->DChara->Owner(), form->CharaContainer);

  // A character made in memory only is gone after the reload.
  form->DChara = AddRecord(form->CharaContainer, form->DBook, kCharaName, QStringLiteral("Zeta"));
  ASSERT_TRUE(form->Guard([&] { form->LoadingExecute(form.Form.get()); }));
  EXPECT_EQ(form->DChara, nullptr);
  EXPECT_EQ(BookTexts(form->DBook, kCharaName), (QStringList{"Alpha", "Beta"}));
}

TEST(Load, ShortLineStopsTheImportButTheTreeAndTheBattleIndexAreStillBuilt) {
  TAppFolder folder;
  RunProgram(folder, 1);
  // Removing the character database and its copy makes the next start import chara.csv again.
  QFile::remove(folder.File("Chara.dfm"));
  QFile::remove(folder.File("chara.bak"));
  // The second line has too few fields, so the import stops after One, and Three is never read.
  folder.Write("chara.csv", "a,b,c,One\r\nshort,line\r\na,b,c,Three\r\n");
  TTestForm form(folder);
  form->show();
  EXPECT_EQ(BookTexts(form->DBook, kCharaName), QStringList{"One"});
  EXPECT_EQ(BookTexts(form->BBook, kParty), Upto("P", 1));
  ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
  // The platform's message first, then the file and the line.
  EXPECT_EQ(form.Dialogs->Errors[0],
            tools::CsvLineMessage(QStringLiteral("リストのインデックスが範囲を超えています (3)"),
                                  "chara.csv", 2, 4));
  EXPECT_TRUE(form.Dialogs->Errors[0].contains("chara.csv の 2 行目"));
  // The tree, the battle index and the battle count in Edit2 are still built from the party
  // database.
  EXPECT_EQ(form->TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(form->BattleIndex.DTekiList, Upto("P", 1));
  EXPECT_EQ(form->Edit2->text(), battles::BattleCountText(1));

  // The index knows the battle, so merging the same file adds nothing twice.
  form.Dialogs->Answer = folder.File("Party.dfm");
  form->ButtonDBOpen->click();
  EXPECT_EQ(BookTexts(form->BBook, kParty), Upto("P", 1));
}

TEST(Load, ErrorOfABoundHandlerIsReportedAndTheWindowGoesOn) {
  TAppFolder folder;
  // A one-field line makes the import fail when the Loading action runs.
  folder.Write("chara.csv", "x\r\n");
  TTestForm form(folder);
  form->show();
  // The start-up load's error is cleared, so only the trigger's report is counted.
  form.Dialogs->Errors.clear();
  form->Loading->trigger();  // the action's handler reloads both databases
  ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
  EXPECT_NE(form->BBook, nullptr);
  form->Button11->click();
  // A later unrelated click adds no further error, and the window stays open.
  EXPECT_EQ(form.Dialogs->Errors.size(), 1u);
  EXPECT_TRUE(form->isVisible());
}

// Without show, no database is loaded, and close writes no file at all, not even the settings.
TEST(Close, WithoutLoadedDatabasesWritesNothing) {
  TAppFolder folder;
  TTestForm form(folder);
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(folder.Files().isEmpty());
}

// With only the character container, close writes just Chara.dfm and its copy, and no settings
// file.
TEST(Close, WithoutBattleContainerWritesOnlyTheCharacterDatabase) {
  TAppFolder folder;
  TTestForm form(folder);
  form->CreateCharaContainer(form.Form.get());
  EXPECT_TRUE(form->close());
  EXPECT_EQ(folder.Files(), (QStringList{"Chara.dfm", "chara.bak"}));
}

TEST(Close, FailedWriteKeepsTheWindowOpenAndASecondCloseRetriesWithoutRotatingAgain) {
  TAppFolder folder;
  RunProgram(folder, 1);
  TTestForm form(folder);
  form->show();
  AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P2"));
  ASSERT_TRUE(QFile::remove(folder.File("Party.bak")));
  // A folder named Party.bak makes copying the party database fail.
  ASSERT_TRUE(QDir(folder.Path()).mkdir("Party.bak"));  // the copy cannot be written
  const QByteArray settings = folder.Read("VeldaProject1.ini");
  // Moving the window would change the settings if they were written, so the unchanged file below
  // proves they were not.
  form->move(form->x() + 17, form->y());

  EXPECT_FALSE(form->close());  // the user keeps the window open
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(form.Dialogs->SaveFailures.size(), 1u);
  EXPECT_TRUE(form.Dialogs->SaveFailures[0].startsWith(
      QStringLiteral("データベースを保存できませんでした。\nファイル \"")));
  ASSERT_NE(form->CharaContainer, nullptr);
  ASSERT_NE(form->PartyContainer, nullptr);
  EXPECT_EQ(BookTexts(form->BBook, kParty), Upto("P", 2));
  EXPECT_EQ(folder.Read("VeldaProject1.ini"), settings);

  ASSERT_TRUE(QDir(folder.Path()).rmdir("Party.bak"));
  // The retry succeeds without rotating again. party.ba1 still holds the first run and no .ba2
  // appears, so rotation happened only once across both closes.
  EXPECT_TRUE(form->close());
  EXPECT_EQ(form.Dialogs->SaveFailures.size(), 1u);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_EQ(PartyFile(folder, "Party.dfm"), Upto("P", 2));
  EXPECT_EQ(PartyFile(folder, "Party.bak"), Upto("P", 2));
  EXPECT_EQ(PartyFile(folder, "party.ba1"), Upto("P", 1));
  EXPECT_EQ(CharaFile(folder, "chara.ba1"), Upto("C", 1));
  EXPECT_FALSE(folder.Exists("party.ba2"));
  EXPECT_FALSE(folder.Exists("chara.ba2"));
  EXPECT_NE(folder.Read("VeldaProject1.ini"), settings);
}

TEST(Close, SettingsWriteFailureIsReportedButTheProgramEnds) {
  TAppFolder folder;
  // A folder named like the settings file makes the settings write fail.
  ASSERT_TRUE(QDir(folder.Path()).mkdir("VeldaProject1.ini"));
  TTestForm form(folder);
  form->show();
  // Close still succeeds and reports one error. The databases are written regardless.
  EXPECT_TRUE(form->close());
  ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
  EXPECT_EQ(form.Dialogs->Errors[0],
            rtl::ShownPath(folder.File("VeldaProject1.ini")) + QStringLiteral(" に書き込めません"));
  EXPECT_TRUE(folder.Exists("Chara.dfm"));
  EXPECT_TRUE(folder.Exists("Party.bak"));
}

}  // namespace
