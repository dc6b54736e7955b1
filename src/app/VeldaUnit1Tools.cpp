// The window's management tools: the character and battle databases from CSV files.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <optional>

#include "app/CharaTreeBuilder.h"
#include "app/Controls.h"
#include "app/Progress.h"
#include "app/VeldaUnit1.h"
#include "app/WaitCursor.h"
#include "app/Work.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

namespace app {

namespace {
const QString kCharaCsv = QStringLiteral("chara.csv");
const QString kBattleCsv = QStringLiteral("battle.csv");
}  // namespace

// The lines of the CSV file beside the executable that a build replaces a
// database with; nullopt when there is no such file, and for an empty file,
// which is refused with a message instead of emptying the database.
std::optional<std::vector<QStringList>> TForm1::ReadBuildLines(const QString& fileName) {
  const QString path = DatabasePath(fileName);
  if (!QFileInfo(path).isFile()) return std::nullopt;
  std::vector<QStringList> lines;
  {
    TWaitCursor wait;
    lines = rtl::ReadCsvFile(path);
  }
  if (!lines.empty()) return lines;
  // The box comes with the ordinary cursor.
  Dialogs().ShowMessage(this, tools::EmptyCsvMessage(fileName));
  return std::nullopt;
}

void TForm1::Button1Click(QObject* Sender) {
  const std::optional<std::vector<QStringList>> lines = ReadBuildLines(kCharaCsv);
  if (!lines) return;
  TWork work(TWork::TOnClose::Abandon);
  TWaitCursor wait;
  TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, 0);
  // The build goes into a container of its own: a short line stops it before
  // anything is written or replaced.
  const std::unique_ptr<rtl::TDataModule> built = tools::BuildCharaDatabase(
      *lines, DBook, DChara, progress.Reporter(TProgress::TUnit::Lines));
  // The database of the last close goes into the backups: a build from the
  // wrong list drops every character it does not name, with its parameters.
  work.MustFinish();
  KeepCharaDatabaseAsBackup();
  persistence::WriteComponentResFile(DatabasePath(QStringLiteral("chara.dfm")), built.get());
  CharaDatabaseReplaced();
  // Only the character database is read again: the battles recorded since
  // start stay in memory. The reload finds the picked character again by name.
  LoadCharaDatabase(Sender);
}

void TForm1::MakeTreeViewByCSV() {
  const QString csv = DatabasePath(kCharaCsv);
  if (!QFileInfo(csv).isFile()) return;
  TWork work(TWork::TOnClose::Abandon);
  TWaitCursor wait;
  TCharaTreeBuilder builder(TreeView1);
  const std::vector<QStringList> lines = rtl::ReadCsvFile(csv);
  TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, static_cast<qint64>(lines.size()));
  qint64 done = 0;
  for (const QStringList& fields : lines) {
    // In field order, so that a short line reports its first missing field.
    const QString& g1 = tools::CsvField(fields, 0);
    const QString& g2 = tools::CsvField(fields, 1);
    const QString& g3 = tools::CsvField(fields, 2);
    const QString& name = tools::CsvField(fields, 3);
    builder.Add(g1, g2, g3, name);
    progress.Step(++done);
  }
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

void TForm1::Button27Click(QObject*) {
  const std::optional<std::vector<QStringList>> read = ReadBuildLines(kBattleCsv);
  if (!read) return;
  TWork work(TWork::TOnClose::Abandon);
  TWaitCursor wait;
  const std::vector<QStringList>& lines = *read;
  // Every line is checked before the battle book is touched.
  tools::CheckBattleLines(lines);
  TProgress progress(this, kBattleCsv, TProgress::TUnit::Lines, static_cast<qint64>(lines.size()));
  // The import replaces the battle book, as a load does, so that recordings
  // after it land in the book that the next start reads. It is made aside and
  // takes the old one's place at the end: work cut short leaves the old one.
  auto built = std::make_unique<rtl::TDataModule>(this);
  auto* book = new records::TBook(built.get());
  book->SetName(QStringLiteral("Book_ID2"));
  tools::ImportBattleLines(
      lines, *book, *built, [this](const QString& formation) { Memo1->AppendLine(formation); },
      progress.Reporter(TProgress::TUnit::Lines));
  delete PartyContainer;
  PartyContainer = built.release();
  BBook = book;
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
