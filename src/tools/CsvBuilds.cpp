/*
 * Builds record containers from CSV sources and puts them in place of live books. Each build makes
 * a new data module holding one book, reads fields line by line through a TCsvSource, creates one
 * TRefItem per line on the container, adds it to the book and reports progress against the
 * source's count. When an exception escapes, the unique_ptr destroys the partial container.
 * ImportCharaNames instead appends to an existing book and deletes what it added on failure.
 * ReplaceBook checks for name clashes before it deletes the old book and adopts the built
 * components.
 */
#include "CsvBuilds.h"

#include <algorithm>

#include "records/Book.h"
#include "rtl/errors.h"

namespace tools {

namespace {

std::unique_ptr<rtl::TDataModule> NewContainer(const QString& bookName, records::TBook*& book) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  // The book is constructed with the container, which the caller receives, while the book itself
  // comes back through the reference.
  book = new records::TBook(container.get());
  book->SetName(bookName);
  return container;
}

// Whether component lies in the tree under top: destroying top's book destroys it.
bool InTree(const rtl::TComponent* component, const records::TKSNode* top) {
  // Follows Parent links upward; a component that is not a node gives a null cast and so false.
  for (auto* node = dynamic_cast<const records::TKSNode*>(component); node; node = node->Parent())
    if (node == top) return true;
  return false;
}

// The fields from `from` up to `to` joined by commas, with one after the last
// when `closed`, in one block of memory: a battle file holds millions of lines.
QString JoinFields(const QStringList& fields, qsizetype from, qsizetype to, bool closed) {
  // An empty range gives the empty text, even when closed.
  if (to <= from) return QString();
  // One comma between each pair of fields, plus one at the end when closed. For "ab","c", closed,
  // the size is 2 + 3 = 5 and the text is "ab,c,".
  qsizetype size = closed ? to - from : to - from - 1;
  for (qsizetype i = from; i < to; ++i) size += fields[i].size();
  QString text(size, Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = from; i < to; ++i) {
    if (i > from) *out++ = u',';
    out = std::copy_n(fields[i].constData(), fields[i].size(), out);
  }
  // The size counted this final comma, so out points at the last slot.
  if (closed) *out = u',';
  return text;
}

}  // namespace

const QString& CsvField(const QStringList& fields, int index) {
  // Negative indices are refused too. The reference stays valid only while fields is unchanged.
  if (index < 0 || index >= fields.size()) rtl::RaiseListIndexError(index);
  return fields[index];
}

QString CsvLineMessage(const QString& message, const QString& fileName, qint64 line,
                       int fieldsNeeded) {
  // The four placeholders take, in order, the original message, the file, the line number and the
  // fields needed.
  return rtl::Format(
      "%1\n\n%2 の %3 行目に項目が足りません。1 行に %4 個以上の項目をカンマ (,) で"
      "区切って書いてください。空の行も 1 行に数えます。",
      {message, fileName, QString::number(line), QString::number(fieldsNeeded)});
}

QString EmptyCsvMessage(const QString& fileName) {
  return fileName + QStringLiteral(" に行がないため、作成を中止します");
}

std::unique_ptr<rtl::TDataModule> BuildCharaDatabase(rtl::TCsvSource& lines,
                                                     const records::TBook* currentBook,
                                                     records::TRefItem*& RFound,
                                                     const rtl::TProgressReport& progress) {
  records::TBook* book = nullptr;
  std::unique_ptr<rtl::TDataModule> container = NewContainer(QStringLiteral("Book_ID1"), book);
  static const QString kNames[] = {QStringLiteral("CharaIdx1"), QStringLiteral("CharaIdx2"),
                                   QStringLiteral("CharaIdx3"), QStringLiteral("CharaName")};
  // The index is built once, before the loop. With no current book the map is empty, so each
  // search misses and RFound becomes null.
  const rtl::TStringMap<records::TDataItem*> byName =
      currentBook ? currentBook->IndexByText(QStringLiteral("CharaName"))
                  : rtl::TStringMap<records::TDataItem*>();
  const qint64 total = lines.Count();
  qint64 done = 0;
  QStringList fields;
  while (lines.Next(fields)) {
    QString values[4];
    // All four fields are read before the record is made, so a short line stops the build before
    // it creates a record or updates RFound.
    for (int i = 0; i < 4; ++i) values[i] = CsvField(fields, i);
    auto* record = new records::TRefItem(container.get());
    book->Add(record);
    for (int i = 0; i < 4; ++i) record->AddDocument(kNames[i], values[i]);
    record->SetSelected(true);
    const auto found = byName.find(values[3]);
    // A match that is not a TRefItem also leaves RFound null.
    RFound = found == byName.end() ? nullptr : dynamic_cast<records::TRefItem*>(found->second);
    if (RFound)
      record->AddDocument(QStringLiteral("GazouPara"),
                          RFound->GetStringByName(QStringLiteral("GazouPara")));
    rtl::Report(progress, ++done, total);
  }
  return container;
}

std::unique_ptr<rtl::TDataModule> BuildCharaDatabase(const std::vector<QStringList>& lines,
                                                     const records::TBook* currentBook,
                                                     records::TRefItem*& RFound,
                                                     const rtl::TProgressReport& progress) {
  rtl::TCsvRows rows(lines);
  return BuildCharaDatabase(rows, currentBook, RFound, progress);
}

std::unique_ptr<rtl::TDataModule> BuildBattleDatabase(
    rtl::TCsvSource& lines, const std::function<void(const QString&)>& log,
    const rtl::TProgressReport& progress) {
  records::TBook* book = nullptr;
  std::unique_ptr<rtl::TDataModule> container = NewContainer(QStringLiteral("Book_ID2"), book);
  const QString party = QStringLiteral("party");
  const qint64 total = lines.Count();
  // Room for one record per line plus the book.
  container->ReserveComponents(total + 1);
  qint64 done = 0;
  QStringList fields;
  while (lines.Next(fields)) {
    // A short line stops the build at its first missing field, before its record.
    for (int i = 1; i <= 5; ++i) CsvField(fields, i);
    // Fields 1 to 5 without a trailing comma. For "0,A,B,C,D,E,x" this gives "A,B,C,D,E", and the
    // remarks below give "x,". A line of exactly six fields gets empty remarks, because the range
    // is empty.
    const QString formation = JoinFields(fields, 1, 6, false);
    log(formation);
    auto* record = new records::TRefItem(container.get());
    book->Add(record);
    record->AddDocument(party, formation);
    record->SetSelected(true);
    record->AddDocument(QStringLiteral("Bikou"), JoinFields(fields, 6, fields.size(), true));
    rtl::Report(progress, ++done, total);
  }
  return container;
}

std::unique_ptr<rtl::TDataModule> BuildBattleDatabase(
    const std::vector<QStringList>& lines, const std::function<void(const QString&)>& log,
    const rtl::TProgressReport& progress) {
  rtl::TCsvRows rows(lines);
  return BuildBattleDatabase(rows, log, progress);
}

void ImportCharaNames(rtl::TCsvSource& lines, records::TBook& book, rtl::TComponent& container,
                      const std::function<void(const QString&)>& log,
                      const rtl::TProgressReport& progress) {
  records::TKSNode* top = book.Items();
  // The count before the import marks where rollback stops, so only appended records are deleted.
  const int before = top->Count();
  // Kept so that rollback can restore it.
  const quint32 publishedID = book.PublishedID();
  const qint64 total = lines.Count();
  qint64 done = 0;
  bool shortLine = false;
  try {
    QStringList fields;
    while (lines.Next(fields)) {
      // The short line is only flagged here and raised after the try block. This bypasses the
      // rollback, so earlier records are kept, as documented.
      if (fields.size() < 4) {
        shortLine = true;
        break;
      }
      const QString& name = fields[3];
      log(name);
      auto* record = new records::TRefItem(&container);
      book.Add(record);
      record->AddDocument(QStringLiteral("CharaName"), name);
      record->SetSelected(true);
      rtl::Report(progress, ++done, total);
    }
  } catch (...) {
    // An abandoned import, or one out of memory, leaves the book as it was.
    while (top->Count() > before) delete top->Items(top->Count() - 1);
    book.SetPublishID(static_cast<qint32>(publishedID));
    throw;
  }
  // Index 3 is the missing name field, as CsvField would report it.
  if (shortLine) rtl::RaiseListIndexError(3);
}

QString OutOfMemoryMessage(const QString& fileName) {
  return QStringLiteral("メモリが足りないため、%1 からの作成を中止しました").arg(fileName);
}

records::TBook* ReplaceBook(rtl::TComponent& container, rtl::TComponent& built,
                            const QString& bookName) {
  // old is null when container has no book of that name.
  auto* old = dynamic_cast<records::TBook*>(container.FindComponent(bookName));
  records::TKSNode* oldTop = old ? old->Items() : nullptr;
  // Every name is checked before anything changes. A holder that is the old book, or that lies in
  // its tree, is destroyed with it, so its name is free.
  for (const rtl::TComponent* component : built.Components()) {
    const rtl::TComponent* holder = container.FindComponent(component->Name());
    if (holder && holder != old && !InTree(holder, oldTop))
      throw rtl::EComponentError(rtl::Format(rtl::msg::DuplicateName, {component->Name()}));
  }
  // The old book goes before the adoption, so its names are free when the built components arrive.
  delete old;
  container.AdoptComponents(built);
  // Looked up again, since the built book now sits in container. This gives null if built held
  // none.
  return dynamic_cast<records::TBook*>(container.FindComponent(bookName));
}

std::unique_ptr<rtl::TDataModule> MakeRenumberedCopy(const records::TBook& book,
                                                     const rtl::TProgressReport& progress) {
  records::TBook* copyBook = nullptr;
  auto container = NewContainer(QStringLiteral("Book_ID2"), copyBook);
  records::TKSNode* top = book.Items();
  const qint64 total = top->Count();
  for (int i = 0; i < top->Count(); ++i) {
    // Progress is reported before each record, so the total is reached only by the report after
    // the loop.
    rtl::Report(progress, i, total);
    auto* source = dynamic_cast<records::TDataItem*>(top->Items(i));
    // Items that are not data items get no copy, so the copies close up the numbering.
    if (!source) continue;
    auto* copy = new records::TRefItem(container.get());
    copyBook->Add(copy);
    copy->SetTextByName(QStringLiteral("party"), source->GetStringByName(QStringLiteral("party")));
    copy->SetTextByName(QStringLiteral("Bikou"), source->GetStringByName(QStringLiteral("Bikou")));
    rtl::TMemoryStream screenshot;
    // A source that is not a TRefItem leaves the stream empty, and that empty screenshot is still
    // set on the copy.
    if (auto* ref = dynamic_cast<records::TRefItem*>(source))
      ref->GetRichTextByName(QStringLiteral("PartyImage"), screenshot);
    copy->SetRichTextByName(QStringLiteral("PartyImage"), screenshot, QString());
  }
  rtl::Report(progress, total, total);
  return container;
}

}  // namespace tools
