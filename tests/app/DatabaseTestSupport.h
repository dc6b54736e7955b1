#pragma once
// Records in memory and in database files, for the tests of loading and saving.
#include <gtest/gtest.h>

#include <QStringList>

#include "AppTestSupport.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace apptest {

inline const QString kCharaName = QStringLiteral("CharaName");
inline const QString kParty = QStringLiteral("party");

inline records::TRefItem* AddRecord(rtl::TDataModule* container, records::TBook* book,
                                    const QString& name, const QString& value) {
  auto* record = new records::TRefItem(container);
  book->Add(record);
  record->AddDocument(name, value);
  return record;
}

// The named text of every record of the book, in book order.
inline QStringList BookTexts(const records::TBook* book, const QString& textName) {
  QStringList texts;
  if (!book) return texts;
  for (int i = 0; i < book->Items()->GetCount(); ++i)
    texts
        << dynamic_cast<records::TDataItem*>(book->Items()->GetItem(i))->GetStringByName(textName);
  return texts;
}

// The same, for the book of a database file.
inline QStringList FileTexts(const QString& path, const QString& bookName,
                             const QString& textName) {
  rtl::TDataModule container(nullptr);
  persistence::ReadComponentResFile(path, &container);
  return BookTexts(dynamic_cast<records::TBook*>(container.FindComponent(bookName)), textName);
}

inline QStringList CharaFile(const TAppFolder& folder, const QString& name) {
  return FileTexts(folder.File(name), QStringLiteral("Book_ID1"), kCharaName);
}

inline QStringList PartyFile(const TAppFolder& folder, const QString& name) {
  return FileTexts(folder.File(name), QStringLiteral("Book_ID2"), kParty);
}

// What a database held at the close of each run up to run: P1, P2, ...
inline QStringList Upto(const char* prefix, int run) {
  QStringList texts;
  for (int i = 1; i <= run; ++i) texts << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
  return texts;
}

// One run of the program: start, add a character and a battle, close.
inline void RunProgram(const TAppFolder& folder, int run) {
  TTestForm form(folder);
  form->show();
  AddRecord(form->CharaContainer, form->DBook, kCharaName, QStringLiteral("C%1").arg(run));
  AddRecord(form->PartyContainer, form->BBook, kParty, QStringLiteral("P%1").arg(run));
  ASSERT_TRUE(form->close());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_TRUE(form.Dialogs->Messages.empty());
}

inline const char* const kDatabaseFiles[] = {"Chara.dfm", "chara.bak", "chara.ba1",
                                             "chara.ba2", "Party.dfm", "Party.bak",
                                             "party.ba1", "party.ba2", "party.ba3"};

// Every database file and backup that exists reads.
inline void ExpectEveryFileReads(const TAppFolder& folder) {
  for (const char* name : kDatabaseFiles) {
    if (!folder.Exists(name)) continue;
    rtl::TDataModule container(nullptr);
    EXPECT_NO_THROW(persistence::ReadComponentResFile(folder.File(name), &container)) << name;
  }
}

// The next start loads, without a word, the databases of run `at least` or `at most`.
inline void ExpectNextStartHolds(const TAppFolder& folder, int atLeast, int atMost) {
  TTestForm form(folder);
  form->show();
  EXPECT_TRUE(form.Dialogs->Messages.empty());
  const QStringList battles = BookTexts(form->BBook, kParty);
  const QStringList characters = BookTexts(form->DBook, kCharaName);
  EXPECT_TRUE(battles.size() >= atLeast && battles.size() <= atMost) << battles.size();
  EXPECT_EQ(battles, Upto("P", battles.size()));
  EXPECT_TRUE(characters.size() >= atLeast && characters.size() <= atMost) << characters.size();
  EXPECT_EQ(characters, Upto("C", characters.size()));
  // What a write cut short left behind is gone after the start.
  for (const QString& name : folder.Files())
    EXPECT_FALSE(name.contains(QStringLiteral(".tmp"))) << name.toStdString();
}

// Fails every write, sync, rename and copy into the folder while it lives.
class FolderRefusesWrites {
 public:
  explicit FolderRefusesWrites(const QString& folder)
      : FPrevious(rtl::SetFileFaultHook(
            [folder](rtl::FileStep, const QString& path) { return path.startsWith(folder); })) {}
  ~FolderRefusesWrites() { rtl::SetFileFaultHook(FPrevious); }

 private:
  rtl::FileFaultHook FPrevious;
};

}  // namespace apptest
