#include "CsvBuilds.h"

#include "records/Book.h"
#include "rtl/errors.h"

namespace tools {

namespace {

std::unique_ptr<rtl::TDataModule> NewContainer(const QString& bookName, records::TBook*& book) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  book = new records::TBook(container.get());
  book->SetName(bookName);
  return container;
}

}  // namespace

const QString& CsvField(const QStringList& fields, int index) {
  if (index < 0 || index >= fields.size()) rtl::RaiseListIndexError(index);
  return fields[index];
}

void CheckCsvFields(const std::vector<QStringList>& lines, int first, int last) {
  for (const QStringList& fields : lines)
    for (int i = first; i <= last; ++i) CsvField(fields, i);
}

QString EmptyCsvMessage(const QString& fileName) {
  return fileName + QStringLiteral(" に行がないため、作成を中止します");
}

void CheckBattleLines(const std::vector<QStringList>& lines) { CheckCsvFields(lines, 1, 5); }

std::unique_ptr<rtl::TDataModule> BuildCharaDatabase(const std::vector<QStringList>& lines,
                                                     const records::TBook* currentBook,
                                                     records::TRefItem*& RFound,
                                                     const rtl::TProgressReport& progress) {
  records::TBook* book = nullptr;
  std::unique_ptr<rtl::TDataModule> container = NewContainer(QStringLiteral("Book_ID1"), book);
  static const QString kNames[] = {QStringLiteral("CharaIdx1"), QStringLiteral("CharaIdx2"),
                                   QStringLiteral("CharaIdx3"), QStringLiteral("CharaName")};
  const QHash<QString, records::TDataItem*> byName =
      currentBook ? currentBook->IndexByText(QStringLiteral("CharaName"))
                  : QHash<QString, records::TDataItem*>();
  const auto total = static_cast<qint64>(lines.size());
  qint64 done = 0;
  for (const QStringList& fields : lines) {
    QString values[4];
    for (int i = 0; i < 4; ++i) values[i] = CsvField(fields, i);
    auto* record = new records::TRefItem(container.get());
    book->Add(record);
    for (int i = 0; i < 4; ++i) record->AddDocument(kNames[i], values[i]);
    record->SetSelected(true);
    RFound = dynamic_cast<records::TRefItem*>(byName.value(values[3], nullptr));
    if (RFound)
      record->AddDocument(QStringLiteral("GazouPara"),
                          RFound->GetStringByName(QStringLiteral("GazouPara")));
    rtl::Report(progress, ++done, total);
  }
  return container;
}

void ImportBattleLines(const std::vector<QStringList>& lines, records::TBook& book,
                       rtl::TComponent& container,
                       const std::function<void(const QString&)>& log,
                       const rtl::TProgressReport& progress) {
  CheckBattleLines(lines);
  const auto total = static_cast<qint64>(lines.size());
  qint64 done = 0;
  for (const QStringList& fields : lines) {
    QStringList formation;
    for (int i = 1; i <= 5; ++i) formation << CsvField(fields, i);
    const QString party = formation.join(u',');
    log(party);
    auto* record = new records::TRefItem(&container);
    book.Add(record);
    record->AddDocument(QStringLiteral("party"), party);
    record->SetSelected(true);
    QString remarks;
    for (qsizetype i = 6; i < fields.size(); ++i) remarks += fields[i] + u',';
    record->AddDocument(QStringLiteral("Bikou"), remarks);
    rtl::Report(progress, ++done, total);
  }
}

std::unique_ptr<rtl::TDataModule> MakeRenumberedCopy(const records::TBook& book,
                                                     const rtl::TProgressReport& progress) {
  records::TBook* copyBook = nullptr;
  auto container = NewContainer(QStringLiteral("Book_ID2"), copyBook);
  records::TKSNode* top = book.Items();
  const qint64 total = top->Count();
  for (int i = 0; i < top->Count(); ++i) {
    rtl::Report(progress, i, total);
    auto* source = dynamic_cast<records::TDataItem*>(top->Items(i));
    if (!source) continue;
    auto* copy = new records::TRefItem(container.get());
    copyBook->Add(copy);
    copy->SetTextByName(QStringLiteral("party"), source->GetStringByName(QStringLiteral("party")));
    copy->SetTextByName(QStringLiteral("Bikou"), source->GetStringByName(QStringLiteral("Bikou")));
    rtl::TMemoryStream screenshot;
    if (auto* ref = dynamic_cast<records::TRefItem*>(source))
      ref->GetRichTextByName(QStringLiteral("PartyImage"), screenshot);
    copy->SetRichTextByName(QStringLiteral("PartyImage"), screenshot, QString());
  }
  rtl::Report(progress, total, total);
  return container;
}

}  // namespace tools
