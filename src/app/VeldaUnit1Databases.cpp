// The two database files beside the executable: new containers, the load with
// its fallback import, and the writes at close with their backup rotation.
#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "app/VeldaUnit1.h"
#include "app/WaitCursor.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"
#include "rtl/textfile.h"

namespace app {

namespace {

const QString kCharaBook = QStringLiteral("Book_ID1");
const QString kPartyBook = QStringLiteral("Book_ID2");
const QString kCharaCsv = QStringLiteral("chara.csv");

// Reads a database file into the container; false on any error.
bool ReadDatabase(const QString& path, rtl::TDataModule* container) {
  try {
    persistence::ReadComponentResFile(path, container);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ForceAppFolder(const QString& folder) {
  try {
    rtl::ForceDirectories(folder);
  } catch (const std::exception&) {
    // The write at close reports a folder that still cannot be made.
  }
}

}  // namespace

records::TBook* TForm1::FindBook(rtl::TDataModule* container, const QString& name) {
  return container ? dynamic_cast<records::TBook*>(container->FindComponent(name)) : nullptr;
}

QString TForm1::DatabasePath(const QString& fileName) const {
  return rtl::ResolveFileName(AppPath, fileName);
}

void TForm1::CreateCharaContainer(QObject*) {
  CharaContainer = new rtl::TDataModule(this);
  auto* book = new records::TBook(CharaContainer);
  book->SetName(kCharaBook);
  DBook = book;
}

void TForm1::CreatePartyContainer(QObject*) {
  PartyContainer = new rtl::TDataModule(this);
  auto* book = new records::TBook(PartyContainer);
  book->SetName(kPartyBook);
  BBook = book;
}

bool TForm1::LoadDatabase(rtl::TDataModule*& container, void (TForm1::*create)(QObject*),
                          const QString& bookName, const QString& fileName, QObject* Sender) {
  if (!container) (this->*create)(Sender);
  // The read makes the book anew; a book of that name already there would clash.
  delete container->FindComponent(bookName);
  if (ReadDatabase(DatabasePath(fileName), container)) return true;
  // No half-read database survives: a new, empty container takes its place.
  ForceAppFolder(AppPath);
  delete container;
  container = nullptr;
  (this->*create)(Sender);
  return false;
}

void TForm1::LoadingExecute(QObject* Sender) {
  // A failed import keeps the records made so far; the battle database is
  // still read before the error is reported.
  std::exception_ptr importError;
  try {
    LoadCharaDatabase(Sender);
  } catch (...) {
    importError = std::current_exception();
  }
  LoadPartyDatabase(Sender);
  if (importError) std::rethrow_exception(importError);
}

void TForm1::LoadCharaDatabase(QObject* Sender) {
  // The picked character is found again by its name in the new book.
  const QString picked = DChara ? DChara->GetStringByName(QStringLiteral("CharaName")) : QString();
  DChara = nullptr;
  DBook = nullptr;
  std::exception_ptr importError;
  if (!LoadDatabase(CharaContainer, &TForm1::CreateCharaContainer, kCharaBook, MyCharaDfm,
                    Sender)) {
    try {
      AddExampleItem(Sender);
    } catch (...) {
      importError = std::current_exception();
    }
  }
  DBook = FindBook(CharaContainer, kCharaBook);
  if (DBook && !picked.isEmpty())
    DChara = dynamic_cast<records::TRefItem*>(
        DBook->FindChildByText(QStringLiteral("CharaName"), picked));
  if (importError) std::rethrow_exception(importError);
}

void TForm1::LoadPartyDatabase(QObject* Sender) {
  BBook = nullptr;
  LoadDatabase(PartyContainer, &TForm1::CreatePartyContainer, kPartyBook, MyPartyDfm, Sender);
  BBook = FindBook(PartyContainer, kPartyBook);
}

void TForm1::AddExampleItem(QObject* Sender) {
  if (!CharaContainer) CreateCharaContainer(Sender);
  records::TBook* book = FindBook(CharaContainer, kCharaBook);
  const QString csv = DatabasePath(kCharaCsv);
  if (!book || !QFileInfo(csv).isFile()) return;
  TWaitCursor wait;
  const std::vector<QStringList> lines = rtl::ReadCsvFile(csv);
  for (const QStringList& fields : lines) {
    if (fields.size() < 4) rtl::RaiseListIndexError(3);
    const QString& name = fields[3];
    Memo1->appendPlainText(name);
    auto* record = new records::TRefItem(CharaContainer);
    book->Add(record);
    record->AddDocument(QStringLiteral("CharaName"), name);
    record->SetSelected(true);
  }
}

void TForm1::SaveChara(QObject*) {
  if (!FCharaRotated) {
    rtl::CopyFileOverwrite(DatabasePath(QStringLiteral("chara.ba1")),
                           DatabasePath(QStringLiteral("chara.ba2")));
    rtl::CopyFileOverwrite(DatabasePath(MyCharaDfm), DatabasePath(QStringLiteral("chara.ba1")));
    FCharaRotated = true;
  }
  persistence::WriteComponentResFile(DatabasePath(MyCharaDfm), CharaContainer);
  persistence::WriteComponentResFile(DatabasePath(QStringLiteral("chara.bak")), CharaContainer);
}

void TForm1::SaveParty(QObject*) {
  if (!FPartyRotated) {
    rtl::CopyFileOverwrite(DatabasePath(QStringLiteral("party.ba2")),
                           DatabasePath(QStringLiteral("party.ba3")));
    rtl::CopyFileOverwrite(DatabasePath(QStringLiteral("party.ba1")),
                           DatabasePath(QStringLiteral("party.ba2")));
    rtl::CopyFileOverwrite(DatabasePath(MyPartyDfm), DatabasePath(QStringLiteral("party.ba1")));
    FPartyRotated = true;
  }
  persistence::WriteComponentResFile(DatabasePath(MyPartyDfm), PartyContainer);
  persistence::WriteComponentResFile(DatabasePath(QStringLiteral("Party.bak")), PartyContainer);
}

void TForm1::ReleaseDatabases() {
  DChara = nullptr;
  DBook = nullptr;
  BBook = nullptr;
  delete CharaContainer;
  CharaContainer = nullptr;
  delete PartyContainer;
  PartyContainer = nullptr;
}

}  // namespace app
