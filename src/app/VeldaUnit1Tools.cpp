// The window's management tools: the character and battle databases from CSV files.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/CharaTreeBuilder.h"
#include "app/Progress.h"
#include "app/VeldaUnit1.h"
#include "app/WaitCursor.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

namespace app {

namespace {
const QString kCharaCsv = QStringLiteral("chara.csv");
const QString kBattleCsv = QStringLiteral("battle.csv");
}  // namespace

void TForm1::Button1Click(QObject* Sender) {
  const QString csv = DatabasePath(kCharaCsv);
  if (!QFileInfo(csv).isFile()) return;
  TWaitCursor wait;
  TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, 0);
  tools::CharaBuild build = tools::BuildCharaDatabase(
      rtl::ReadCsvFile(csv), DBook, progress.Reporter(TProgress::TUnit::Lines));
  DChara = build.lastFound;
  persistence::WriteComponentResFile(DatabasePath(QStringLiteral("chara.dfm")),
                                     build.container.get());
  // The reload finds the picked character again by its name in the new book.
  LoadingExecute(Sender);
}

void TForm1::MakeTreeViewByCSV() {
  const QString csv = DatabasePath(kCharaCsv);
  if (!QFileInfo(csv).isFile()) return;
  TWaitCursor wait;
  TCharaTreeBuilder builder(TreeView1);
  const std::vector<QStringList> lines = rtl::ReadCsvFile(csv);
  TProgress progress(this, kCharaCsv, TProgress::TUnit::Lines, static_cast<qint64>(lines.size()));
  qint64 done = 0;
  for (const QStringList& fields : lines) {
    builder.Add(tools::CsvField(fields, 0), tools::CsvField(fields, 1), tools::CsvField(fields, 2),
                tools::CsvField(fields, 3));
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
  if (!CharaContainer) LoadingExecute(Sender);
}

void TForm1::Button27Click(QObject* Sender) {
  const QString csv = DatabasePath(kBattleCsv);
  if (!QFileInfo(csv).isFile()) return;
  TWaitCursor wait;
  TProgress progress(this, kBattleCsv, TProgress::TUnit::Lines, 0);
  const std::vector<QStringList> lines = rtl::ReadCsvFile(csv);
  if (!PartyContainer) CreatePartyContainer(Sender);
  // The import replaces the battle book, as a load does, so that recordings
  // after it land in the book that the next start reads.
  delete PartyContainer->FindComponent(QStringLiteral("Book_ID2"));
  BBook = new records::TBook(PartyContainer);
  BBook->SetName(QStringLiteral("Book_ID2"));
  tools::ImportBattleLines(
      lines, *BBook, *PartyContainer,
      [this](const QString& formation) { Memo1->appendPlainText(formation); },
      progress.Reporter(TProgress::TUnit::Lines));
}

void TForm1::Button32Click(QObject*) {
  if (!BBook) return;
  TProgress progress(this, QStringLiteral("party.dfm"), TProgress::TUnit::Records, 0);
  std::unique_ptr<rtl::TDataModule> copy =
      tools::MakeRenumberedCopy(*BBook, progress.Reporter(TProgress::TUnit::Records));
  persistence::WriteComponentResFile(DatabasePath(QStringLiteral("party.dfm")), copy.get());
}

void TForm1::Button33Click(QObject*) {
  if (CharaContainer) delete CharaContainer->FindComponent(QStringLiteral("Book_temp"));
}

}  // namespace app
