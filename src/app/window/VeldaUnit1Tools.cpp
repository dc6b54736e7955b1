// The window's management tools: the character and battle databases from CSV files.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <exception>
#include <optional>

#include "app/lifecycle/Progress.h"
#include "app/lifecycle/Work.h"
#include "app/window/CharaTreeBuilder.h"
#include "app/window/Controls.h"
#include "app/window/LogLines.h"
#include "app/window/VeldaUnit1.h"
#include "app/window/WaitCursor.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "records/KSNode.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

namespace app {

namespace {
const QString kCharaCsv = QStringLiteral("chara.csv");
const QString kBattleCsv = QStringLiteral("battle.csv");

QString ReplaceBattlesQuestion(int held) {
  return rtl::Format(
      "battle.csv から編成データベースを作り直すと、いま登録されている %1 件の編成データは"
      "すべて置き換えられます（閉じるまではファイルは変わりません）。作り直しますか？",
      {QString::number(held)});
}
}  // namespace

// The lines of the CSV file beside the executable that a build replaces a
// database with; nullopt when there is no such file, and for an empty file,
// which is refused with a message instead of emptying the database.
std::optional<rtl::TCsvLines> TForm1::ReadBuildLines(const QString& fileName) {
  const QString path = DatabasePath(fileName);
  if (!QFileInfo(path).isFile()) return std::nullopt;
  std::optional<rtl::TCsvLines> lines;
  {
    TWaitCursor wait;
    lines.emplace(rtl::ReadTextFile(path));
    if (lines->Count() > 0) return lines;
  }
  // The box comes with the ordinary cursor.
  Dialogs().ShowMessage(this, tools::EmptyCsvMessage(fileName));
  return std::nullopt;
}

void TForm1::Button1Click(QObject* Sender) {
  tools::WithinMemory(kCharaCsv, [&] {
    std::optional<rtl::TCsvLines> lines = ReadBuildLines(kCharaCsv);
    if (!lines) return;
    TWork work(TWork::TOnClose::Abandon);
    TWaitCursor wait;
    TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, lines->Count());
    // The build goes into a container of its own: a short line stops it before
    // anything is written or replaced.
    std::unique_ptr<rtl::TDataModule> built;
    tools::AtCsvLine(kCharaCsv, *lines, tools::kCharaCsvFields, [&] {
      built = tools::BuildCharaDatabase(*lines, DBook, DChara,
                                        progress.Reporter(TProgress::TUnit::Lines));
    });
    lines.reset();
    // The database of the last close goes into the backups: a build from the
    // wrong list drops every character it does not name, with its parameters.
    work.MustFinish();
    KeepCharaDatabaseAsBackup();
    persistence::WriteComponentResFile(DatabasePath(QStringLiteral("chara.dfm")), built.get());
    CharaDatabaseReplaced();
    // Only the character database is read again: the battles recorded since
    // start stay in memory. The reload finds the picked character again by name.
    LoadCharaDatabase(Sender);
  });
}

void TForm1::MakeTreeViewByCSV() {
  const QString csv = DatabasePath(kCharaCsv);
  if (!QFileInfo(csv).isFile()) return;
  TWork work(TWork::TOnClose::Abandon);
  TWaitCursor wait;
  tools::WithinMemory(kCharaCsv, [&] {
    TCharaTreeBuilder builder(TreeView1);
    rtl::TCsvLines lines(rtl::ReadTextFile(csv));
    TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, lines.Count());
    qint64 done = 0;
    QStringList fields;
    tools::AtCsvLine(kCharaCsv, lines, tools::kCharaCsvFields, [&] {
      while (lines.Next(fields)) {
        // In field order, so that a short line reports its first missing field.
        const QString& g1 = tools::CsvField(fields, 0);
        const QString& g2 = tools::CsvField(fields, 1);
        const QString& g3 = tools::CsvField(fields, 2);
        const QString& name = tools::CsvField(fields, 3);
        builder.Add(g1, g2, g3, name);
        progress.Step(++done);
      }
    });
  });
}

void TForm1::Button30Click(QObject*) {
  TreeView1->clear();
  MakeTreeViewByCSV();
}

void TForm1::Button31Click(QObject*) {
  TreeView1->clear();
  MakeTreeViewByDfm();
}

void TForm1::Button21Click(QObject* Sender) {
  if (CharaContainer) return;
  // A battle book in memory holds battles not yet written: keep it.
  if (PartyContainer)
    LoadCharaDatabase(Sender);
  else
    LoadingExecute(Sender);
}

void TForm1::Button27Click(QObject* Sender) {
  tools::WithinMemory(kBattleCsv, [&] {
    std::optional<rtl::TCsvLines> lines = ReadBuildLines(kBattleCsv);
    if (!lines) return;
    // The book is replaced as a whole: battles recorded by hand are gone with it.
    const int held = BBook ? BBook->Items()->Count() : 0;
    if (held > 0 && !Dialogs().Confirm(this, ReplaceBattlesQuestion(held))) return;
    TWork work(TWork::TOnClose::Abandon);
    TWaitCursor wait;
    TProgress progress(this, kBattleCsv, TProgress::TUnit::Lines, lines->Count());
    // The new book is built beside the old one, which a short line, a lack of
    // memory or an abandoned build leaves as it was. Each formation is logged
    // before its record is made; a formation is never empty and holds no break,
    // so the log takes them as one text, which the memo lays out once, also
    // when a line stops the build.
    TLogLines log;
    std::unique_ptr<rtl::TDataModule> built;
    std::exception_ptr failure;
    try {
      tools::AtCsvLine(kBattleCsv, *lines, tools::kBattleCsvFields, [&] {
        built = tools::BuildBattleDatabase(
            *lines, [&log](const QString& formation) { log.Add(formation); },
            progress.Reporter(TProgress::TUnit::Lines));
      });
    } catch (...) {
      failure = std::current_exception();
    }
    if (!log.IsEmpty()) Memo1->AppendLine(log.Text());
    if (failure) std::rethrow_exception(failure);
    lines.reset();
    if (!PartyContainer) CreatePartyContainer(Sender);
    // The import replaces the battle book, as a load does, so that recordings
    // after it land in the book that the next start reads.
    BBook = tools::ReplaceBook(*PartyContainer, *built, QStringLiteral("Book_ID2"));
    // The list and the count show the book that searches now use.
    ReadBattleDB();
  });
}

void TForm1::Button32Click(QObject*) {
  if (!BBook) return;
  TWork work(TWork::TOnClose::Abandon);
  TProgress progress(this, QStringLiteral("party.dfm"), TProgress::TUnit::Records, 0);
  std::unique_ptr<rtl::TDataModule> copy =
      tools::MakeRenumberedCopy(*BBook, progress.Reporter(TProgress::TUnit::Records));
  work.MustFinish();
  persistence::WriteComponentResFile(DatabasePath(QStringLiteral("party.dfm")), copy.get());
}

void TForm1::Button33Click(QObject*) {
  if (CharaContainer) delete CharaContainer->FindComponent(QStringLiteral("Book_temp"));
}

}  // namespace app
