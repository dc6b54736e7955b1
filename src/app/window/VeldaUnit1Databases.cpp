// The two database files beside the executable: new containers, the load with
// its recovery from backups and its fallback import, and the writes at close
// with their backup rotation.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "app/lifecycle/Progress.h"
#include "app/window/LogLines.h"
#include "app/window/VeldaUnit1.h"
#include "app/window/WaitCursor.h"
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

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

// What the database holds, in the user's words.
QString DatabaseKind(const TDatabaseFiles& files) {
  return files.Main == kCharaFiles.Main ? QStringLiteral("キャラクターのデータベース")
                                        : QStringLiteral("対戦記録のデータベース");
}

// Reads a database file into the container, showing the bytes read over the
// window when that takes a while; the message of what the content broke, or
// an empty text when the file read and holds its book. What the disk or the
// memory refused says nothing about the content: it is raised.
QString ReadDatabase(QWidget* window, const QString& path, rtl::TDataModule* container,
                     const QString& bookName) {
  try {
    TProgress progress(window, FileName(path), TProgress::TUnit::Bytes, 0);
    persistence::ReadComponentResFile(path, container, progress.Reporter(TProgress::TUnit::Bytes));
  } catch (const rtl::EFOpenError&) {
    throw;
  } catch (const rtl::EFileReadError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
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

TLoadNote TForm1::LoadDatabase(rtl::TDataModule*& container, void (TForm1::*create)(QObject*),
                               const QString& bookName, const TDatabaseFiles& files,
                               TDatabaseState& state, QObject* Sender) {
  TWork work(TWork::TOnClose::Abandon);
  state = {};
  if (!container) (this->*create)(Sender);
  auto renew = [&] {
    delete container;
    container = nullptr;
    (this->*create)(Sender);
  };
  // Reads one file into the renewed container: the reason its content was
  // refused (empty when it read). A disk that fails a read may do so once: the
  // file is tried again before its failure is raised.
  auto read = [&](const QString& path) {
    for (int attempt = 1;; ++attempt) {
      try {
        // The read makes the book anew; a book of that name already there would clash.
        delete container->FindComponent(bookName);
        return ReadDatabase(this, path, container, bookName);
      } catch (const std::exception&) {
        renew();
        if (attempt == 2) throw;
      }
    }
  };
  try {
    for (const QString& name : QStringList{files.Main} + files.Backups())
      rtl::RemoveStaleTemporaries(DatabasePath(name));
    const QString path = DatabasePath(files.Main);
    const bool exists = QFileInfo::exists(path);
    QString error;
    if (exists) {
      try {
        error = read(path);
      } catch (const std::exception& diskError) {
        // Never taken for a damaged file: it stays, and nothing is written.
        state.Origin = TDatabaseOrigin::Unreadable;
        return {
            QStringLiteral("%1 を読み込めませんでした（%2）。\n"
                           "ファイルの内容ではなく、ディスクの読み取りかメモリに問題があります。"
                           "ファイルはそのまま残し、このデータベースはこの後も保存しません。")
                .arg(rtl::ShownPath(path, DirMark.front()), rtl::MessageOf(diskError))};
      }
      if (error.isEmpty()) return {};
    }
    // No half-read database survives: a new container takes its place.
    ForceAppFolder(AppPath);
    renew();
    QStringList backups;
    for (const QString& name : files.Backups())
      if (QFileInfo::exists(DatabasePath(name))) backups << name;
    // A first start: nothing to recover, nothing to tell.
    if (!exists && backups.isEmpty()) {
      state.Origin = TDatabaseOrigin::NoFile;
      return {};
    }

    TLoadNote note;
    QStringList lines;
    QStringList reasons;
    if (exists) {
      lines << QStringLiteral("%1（%2）が壊れていて、読み込めませんでした。")
                   .arg(files.Main, DatabaseKind(files));
      reasons << QStringLiteral("%1: %2").arg(files.Main, error);
      const QString aside = MoveAside(path);
      lines << (aside.isEmpty()
                    ? QStringLiteral("このファイルを別の名前に変えられませんでした。")
                    : QStringLiteral("壊れたファイルは消さずに、%1 という名前で残してあります。")
                          .arg(rtl::ShownPath(aside, DirMark.front())));
    } else {
      lines << QStringLiteral("%1（%2）が見つかりません。").arg(files.Main, DatabaseKind(files));
    }
    auto finish = [&] {
      note.Text = lines.join(u'\n');
      note.Details = reasons.join(u'\n');
      return note;
    };
    for (const QString& backup : backups) {
      QString refused;
      try {
        refused = read(DatabasePath(backup));
      } catch (const std::exception& diskError) {
        // What the disk will not give is passed over and kept: maybe it reads
        // another day, so the close must not write over it.
        state.UnreadableBackups << backup;
        lines << QStringLiteral(
                     "バックアップ %1 はディスクから読み取れなかったため使いませんでした。"
                     "このファイルは上書きせずに残します。")
                     .arg(backup);
        reasons << QStringLiteral("%1: %2").arg(backup, rtl::MessageOf(diskError));
        continue;
      }
      if (refused.isEmpty()) {
        state.Origin = TDatabaseOrigin::Backup;
        lines << QStringLiteral("代わりにバックアップ %1 を読み込みました。").arg(backup);
        if (backup != files.Copy)
          lines << QStringLiteral(
              "これは前回の終了より古い世代のバックアップなので、その後に記録した内容は"
              "入っていないことがあります。");
        lines << QStringLiteral("このまま使えます。終了するときに、今の内容を %1 に保存します。")
                     .arg(files.Main);
        return finish();
      }
      reasons << QStringLiteral("%1: %2").arg(backup, refused);
      renew();
    }
    state.Origin = TDatabaseOrigin::Fallback;
    lines << QStringLiteral(
        "どのバックアップも読み込めなかったため、新しいデータベースで始めます。"
        "バックアップは、読み込めたデータベースを保存するまでそのまま残します。");
    return finish();
  } catch (const EAbandoned&) {
    // A close is waiting: what is half read must never be written. When the
    // program ends, taking a million records apart would only keep it waiting.
    if (!TWork::EndIsRequested()) delete container;
    container = nullptr;
    throw;
  }
}

void TForm1::LoadingExecute(QObject* Sender) {
  // A failed import keeps the records made so far; the battle database is
  // still read before the error is reported.
  std::vector<TLoadNote> notes;
  std::exception_ptr importError;
  try {
    notes.push_back(ReadCharaDatabase(Sender));
  } catch (const std::exception&) {
    importError = std::current_exception();
  }
  notes.push_back(ReadPartyDatabase(Sender));
  if (FCharaState.Origin == TDatabaseOrigin::Unreadable ||
      FPartyState.Origin == TDatabaseOrigin::Unreadable) {
    // A database the disk would not give is no base for a session: nothing is
    // written, not even the other database, so that no backup is rotated away
    // by a run that changed nothing. Set before any box: a close may come meanwhile.
    FWriteNothing = true;
    notes.push_back(
        {QStringLiteral("ファイルには何も書き込まずに終了します。"
                        "ディスクや接続を確かめてから、もう一度起動してください。")});
  }
  ShowLoadNotes(notes);
  if (importError) std::rethrow_exception(importError);
}

void TForm1::LoadCharaDatabase(QObject* Sender) { ShowLoadNotes({ReadCharaDatabase(Sender)}); }

void TForm1::LoadPartyDatabase(QObject* Sender) { ShowLoadNotes({ReadPartyDatabase(Sender)}); }

TLoadNote TForm1::ReadCharaDatabase(QObject* Sender) {
  // The picked character is found again by its name in the new book.
  const QString picked = DChara ? DChara->GetStringByName(QStringLiteral("CharaName")) : QString();
  DChara = nullptr;
  DBook = nullptr;
  const TLoadNote note = LoadDatabase(CharaContainer, &TForm1::CreateCharaContainer, kCharaBook,
                                      kCharaFiles, FCharaState, Sender);
  DBook = records::FindBook(CharaContainer, kCharaBook);
  if (FCharaState.Origin == TDatabaseOrigin::NoFile ||
      FCharaState.Origin == TDatabaseOrigin::Fallback) {
    // Nothing was read: the character list fills the new book. An import error
    // keeps the records made so far and is reported after the note.
    try {
      AddExampleItem(Sender);
    } catch (const EAbandoned&) {
      // A close is waiting: a half-made list is no database to write.
      delete CharaContainer;
      CharaContainer = nullptr;
      DBook = nullptr;
      throw;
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

TLoadNote TForm1::ReadPartyDatabase(QObject* Sender) {
  BBook = nullptr;
  const TLoadNote note = LoadDatabase(PartyContainer, &TForm1::CreatePartyContainer, kPartyBook,
                                      kPartyFiles, FPartyState, Sender);
  BBook = records::FindBook(PartyContainer, kPartyBook);
  return note;
}

void TForm1::ShowLoadNotes(const std::vector<TLoadNote>& notes) {
  QStringList texts;
  QStringList details;
  for (const TLoadNote& note : notes) {
    if (!note.Text.isEmpty()) texts << note.Text;
    if (!note.Details.isEmpty()) details << note.Details;
  }
  if (texts.isEmpty()) return;
  Dialogs().ShowDetailedMessage(this, texts.join(QStringLiteral("\n\n")), details.join(u'\n'));
}

void TForm1::AddExampleItem(QObject* Sender) {
  if (!CharaContainer) CreateCharaContainer(Sender);
  records::TBook* book = records::FindBook(CharaContainer, kCharaBook);
  const QString csv = DatabasePath(kCharaCsv);
  if (!book || !QFileInfo(csv).isFile()) return;
  TWork work(TWork::TOnClose::Abandon);
  TWaitCursor wait;
  // The names go to the log as one text, which the memo lays out once instead
  // of once a line; also when a short line stops the import.
  TLogLines names;
  struct TLogNames {
    TMemo* Memo;
    TLogLines& Names;
    ~TLogNames() {
      if (!Names.IsEmpty()) Memo->appendPlainText(Names.Text());
    }
  } logNames{Memo1, names};
  tools::WithinMemory(kCharaCsv, [&] {
    rtl::TCsvLines lines(rtl::ReadTextFile(csv));
    TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, lines.Count());
    tools::AtCsvLine(kCharaCsv, lines, tools::kCharaCsvFields, [&] {
      tools::ImportCharaNames(
          lines, *book, *CharaContainer, [&names](const QString& name) { names.Add(name); },
          progress.Reporter(TProgress::TUnit::Lines));
    });
  });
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
