// Feeds arbitrary bytes to the CSV path: decoding, the line cut (whole and one
// line at a time), both comma splits, the integer conversion of each field, and
// the builds from the lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "records/Book.h"
#include "rtl/commasplit.h"
#include "rtl/errors.h"
#include "rtl/intconv.h"
#include "rtl/strings.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

namespace {

// A character book whose names the fuzzer can hit, one record with parameters.
struct CurrentBook {
  rtl::TDataModule container{nullptr};
  records::TBook* book = new records::TBook(&container);
  CurrentBook() {
    for (const char* name : {"Alpha", "x", ""}) {
      auto* record = new records::TRefItem(&container);
      book->Add(record);
      record->AddDocument(QStringLiteral("CharaName"), QString::fromLatin1(name));
    }
    dynamic_cast<records::TRefItem*>(book->Items()->Items(0))
        ->AddDocument(QStringLiteral("GazouPara"), QStringLiteral("1,2,3"));
  }
};

template <class Build>
void Guarded(Build build) {
  try {
    build();
  } catch (const rtl::Exception&) {
    // A line with too few fields ends the build in the list's index error.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CurrentBook current;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = rtl::DecodeText(bytes);
  const std::vector<QString> lines = rtl::SplitLines(text);
  std::vector<QStringList> rows;
  rows.reserve(lines.size());
  for (const QString& line : lines) {
    rows.push_back(rtl::SplitCommaStrict(line));
    for (const QString& field : rtl::SplitCommaLoose(line)) rtl::StrToIntDef(field, 0);
  }
  // The lines taken one at a time, as the builds take them, are the same.
  rtl::TCsvLines source(text);
  if (source.Count() != static_cast<qint64>(rows.size())) std::abort();
  QStringList fields;
  for (const QStringList& row : rows)
    if (!source.Next(fields) || fields != row) std::abort();
  if (source.Next(fields)) std::abort();
  Guarded([&] {
    records::TRefItem* found = nullptr;
    rtl::TCsvLines chara(text);
    tools::BuildCharaDatabase(chara, current.book, found);
  });
  Guarded([&] {
    rtl::TCsvLines battles(text);
    tools::BuildBattleDatabase(battles, [](const QString&) {});
  });
  Guarded([&] {
    rtl::TDataModule container(nullptr);
    auto* book = new records::TBook(&container);
    rtl::TCsvLines names(text);
    tools::ImportCharaNames(names, *book, container, [](const QString&) {});
  });
  return 0;
}
