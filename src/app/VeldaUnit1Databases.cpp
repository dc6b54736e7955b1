// The two database files beside the executable: new containers, the load with
// its recovery from backups and its fallback import, and the writes at close
// with their backup rotation.
#include <QDateTime>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "app/Progress.h"
#include "app/VeldaUnit1.h"
#include "app/WaitCursor.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

namespace app {

namespace {

const QString kCharaBook = QStringLiteral("Book_ID1");
const QString kPartyBook = QStringLiteral("Book_ID2");
const QString kCharaCsv = QStringLiteral("chara.csv");

const TDatabaseFiles kCharaFiles{QStringLiteral("Chara.dfm"), QStringLiteral("chara.bak"),
                                 {QStringLiteral("chara.ba1"), QStringLiteral("chara.ba2")}};
const TDatabaseFiles kPartyFiles{
    QStringLiteral("Party.dfm"),
    QStringLiteral("Party.bak"),
    {QStringLiteral("party.ba1"), QStringLiteral("party.ba2"), QStringLiteral("party.ba3")}};

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }


// Reads a database file into the container, showing the bytes read over the
// window when that takes a while; the error's message, or an empty text when
// the file read and holds its book.
QString ReadDatabase(QWidget* window, const QString& path, rtl::TDataModule* container,
                     const QString& bookName) {
  try {
    TProgress progress(window, FileName(path), TProgress::TUnit::Bytes, 0);
    persistence::ReadComponentResFile(path, container, progress.Reporter(TProgress::TUnit::Bytes));
  } catch (const std::exception& error) {
    return rtl::MessageOf(error);
  }
  if (!records::FindBook(container, bookName))
    return QStringLiteral("%1 がありません").arg(bookName);
  return {};
}

void ForceAppFolder(const QString& folder) {
  try {
    rtl::ForceDirectories(folder);
  } catch (const std::exception&) {
    // The write at close reports a folder that still cannot be made.
  }
}

// Moves a file that cannot be read out of the way under a new name, so that
// nothing overwrites it; the new name, or an empty text when it stays.
QString MoveAside(const QString& path) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QString base = path + QStringLiteral(".damaged-") + stamp;
  for (int n = 0; n < 100; ++n) {
    const QString target = n == 0 ? base : base + u'-' + QString::number(n);
    if (rtl::RenameFileNoReplace(path, target)) return target;
  }
  return {};
}

}  // namespace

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

QString TForm1::LoadDatabase(rtl::TDataModule*& container, void (TForm1::*create)(QObject*),
                             const QString& bookName, const TDatabaseFiles& files,
                             TDatabaseState& state, QObject* Sender) {
  TLoadGuard busy(FLoadDepth);
  state = {};
  if (!container) (this->*create)(Sender);
  // The read makes the book anew; a book of that name already there would clash.
  delete container->FindComponent(bookName);
  for (const QString& name : QStringList{files.Main} + files.Backups())
    rtl::RemoveStaleTemporaries(DatabasePath(name));
  const QString path = DatabasePath(files.Main);
  const bool exists = QFileInfo::exists(path);
  QString error;
  if (exists) {
    error = ReadDatabase(this, path, container, bookName);
    if (error.isEmpty()) return {};
  }
  // No half-read database survives: a new container takes its place.
  ForceAppFolder(AppPath);
  auto renew = [&] {
    delete container;
    container = nullptr;
    (this->*create)(Sender);
  };
  renew();
  QStringList backups;
  for (const QString& name : files.Backups())
    if (QFileInfo::exists(DatabasePath(name))) backups << DatabasePath(name);
  // A first start: nothing to recover, nothing to tell.
  if (!exists && backups.isEmpty()) {
    state.Origin = TDatabaseOrigin::NoFile;
    return {};
  }

  QString note = exists ? QStringLiteral("%1 を読み込めませんでした（%2）。").arg(files.Main, error)
                        : QStringLiteral("%1 が見つかりません。").arg(files.Main);
  if (exists) {
    const QString aside = MoveAside(path);
    note += aside.isEmpty()
                ? QStringLiteral("\nこのファイルを別の名前に変えられませんでした。")
                : QStringLiteral("\n読み込めなかったファイルは %1 として残してあります。").arg(aside);
  }
  for (const QString& backup : backups) {
    delete container->FindComponent(bookName);
    if (ReadDatabase(this, backup, container, bookName).isEmpty()) {
      state.Origin = TDatabaseOrigin::Backup;
      return note + QStringLiteral("\nバックアップ %1 を読み込みました。").arg(FileName(backup));
    }
    renew();
  }
  state.Origin = TDatabaseOrigin::Fallback;
  return note + QStringLiteral(
                    "\nどのバックアップも読み込めなかったため、新しいデータベースで始めます。"
                    "バックアップは、読み込めたデータベースを保存するまでそのまま残します。");
}

void TForm1::LoadingExecute(QObject* Sender) {
  // A failed import keeps the records made so far; the battle database is
  // still read before the error is reported.
  QStringList notes;
  std::exception_ptr importError;
  try {
    notes << ReadCharaDatabase(Sender);
  } catch (...) {
    importError = std::current_exception();
  }
  notes << ReadPartyDatabase(Sender);
  ShowLoadNotes(notes);
  if (importError) std::rethrow_exception(importError);
}

void TForm1::LoadCharaDatabase(QObject* Sender) { ShowLoadNotes({ReadCharaDatabase(Sender)}); }

void TForm1::LoadPartyDatabase(QObject* Sender) { ShowLoadNotes({ReadPartyDatabase(Sender)}); }

QString TForm1::ReadCharaDatabase(QObject* Sender) {
  // The picked character is found again by its name in the new book.
  const QString picked = DChara ? DChara->GetStringByName(QStringLiteral("CharaName")) : QString();
  DChara = nullptr;
  DBook = nullptr;
  const QString note =
      LoadDatabase(CharaContainer, &TForm1::CreateCharaContainer, kCharaBook, kCharaFiles,
                   FCharaState, Sender);
  DBook = records::FindBook(CharaContainer, kCharaBook);
  if (FCharaState.Origin == TDatabaseOrigin::NoFile ||
      FCharaState.Origin == TDatabaseOrigin::Fallback) {
    // Nothing was read: the character list fills the new book. An import error
    // keeps the records made so far and is reported after the note.
    try {
      AddExampleItem(Sender);
    } catch (...) {
      ShowLoadNotes({note});
      throw;
    }
  }
  if (DBook && !picked.isEmpty())
    DChara = dynamic_cast<records::TRefItem*>(
        DBook->FindChildByText(QStringLiteral("CharaName"), picked));
  return note;
}

QString TForm1::ReadPartyDatabase(QObject* Sender) {
  BBook = nullptr;
  const QString note = LoadDatabase(PartyContainer, &TForm1::CreatePartyContainer, kPartyBook,
                                    kPartyFiles, FPartyState, Sender);
  BBook = records::FindBook(PartyContainer, kPartyBook);
  return note;
}

void TForm1::ShowLoadNotes(const QStringList& notes) {
  QStringList shown;
  for (const QString& note : notes)
    if (!note.isEmpty()) shown << note;
  if (!shown.isEmpty()) Dialogs().ShowMessage(this, shown.join(QStringLiteral("\n\n")));
}

void TForm1::AddExampleItem(QObject* Sender) {
  if (!CharaContainer) CreateCharaContainer(Sender);
  records::TBook* book = records::FindBook(CharaContainer, kCharaBook);
  const QString csv = DatabasePath(kCharaCsv);
  if (!book || !QFileInfo(csv).isFile()) return;
  TWaitCursor wait;
  tools::WithinMemory(kCharaCsv, [&] {
    rtl::TCsvLines lines(rtl::ReadTextFile(csv));
    TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, lines.Count());
    tools::ImportCharaNames(
        lines, *book, *CharaContainer,
        [this](const QString& name) { Memo1->appendPlainText(name); },
        progress.Reporter(TProgress::TUnit::Lines));
  });
}

void TForm1::SaveDatabase(rtl::TDataModule* container, const TDatabaseFiles& files,
                          TDatabaseState& state) {
  // One image for both files: the same bytes as two writes of the container.
  const persistence::TResourceImage image = persistence::ComponentToResourceImage(container);
  const std::vector<QByteArrayView> pieces = image.Pieces();
  qint64 imageSize = 0;
  for (QByteArrayView piece : pieces) imageSize += piece.size();

  // A database that came from a backup or from nothing leaves every backup as
  // it is: the copies it would rotate away may be the last good ones.
  struct TCopy {
    QString from, to;
    qint64 size;
  };
  std::vector<TCopy> copies;
  if (!state.Rotated &&
      (state.Origin == TDatabaseOrigin::File || state.Origin == TDatabaseOrigin::NoFile))
    for (const auto& [from, to] : files.RotationCopies()) {
      const QString source = DatabasePath(from);
      copies.push_back({source, DatabasePath(to), QFileInfo(source).size()});
    }
  const bool writeCopy = state.Origin != TDatabaseOrigin::Fallback;
  qint64 total = imageSize * (writeCopy ? 2 : 1);
  for (const TCopy& copy : copies) total += copy.size;

  TProgress progress(this, files.Main, TProgress::TUnit::Bytes, total);
  qint64 before = 0;  // bytes of the steps done
  auto step = [&](qint64 size) {
    const qint64 start = std::exchange(before, before + size);
    return [&progress, start](qint64 done, qint64) { progress.Step(start + done); };
  };
  for (const TCopy& copy : copies) rtl::CopyFileOverwrite(copy.from, copy.to, step(copy.size));
  state.Rotated = true;
  rtl::WriteFileAtomically(DatabasePath(files.Main), pieces, step(imageSize));
  if (writeCopy) rtl::WriteFileAtomically(DatabasePath(files.Copy), pieces, step(imageSize));
}

void TForm1::KeepCharaDatabaseAsBackup() {
  for (const auto& [from, to] : kCharaFiles.RotationCopies())
    rtl::CopyFileOverwrite(DatabasePath(from), DatabasePath(to));
}

void TForm1::SaveChara(QObject*) { SaveDatabase(CharaContainer, kCharaFiles, FCharaState); }

void TForm1::SaveParty(QObject*) { SaveDatabase(PartyContainer, kPartyFiles, FPartyState); }

void TForm1::WriteDatabasesTo(const QString& folder) {
  rtl::ForceDirectories(folder);
  if (CharaContainer)
    persistence::WriteComponentResFile(rtl::ResolveFileName(folder, kCharaFiles.Main),
                                       CharaContainer);
  if (PartyContainer)
    persistence::WriteComponentResFile(rtl::ResolveFileName(folder, kPartyFiles.Main),
                                       PartyContainer);
}

void TForm1::ReleaseDatabases() {
  DChara = nullptr;
  DBook = nullptr;
  BBook = nullptr;
  delete CharaContainer;
  CharaContainer = nullptr;
  delete PartyContainer;
  PartyContainer = nullptr;
  FCharaState = {};
  FPartyState = {};
}

}  // namespace app
