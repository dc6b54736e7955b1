// Feeds arbitrary bytes to the CSV path: decoding, the line cut, both comma
// splits, the integer conversion of each field, and both builds from the lines.
#include <cstddef>
#include <cstdint>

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
  const std::vector<QString> lines = rtl::SplitLines(rtl::DecodeText(bytes));
  std::vector<QStringList> rows;
  rows.reserve(lines.size());
  for (const QString& line : lines) {
    rows.push_back(rtl::SplitCommaStrict(line));
    for (const QString& field : rtl::SplitCommaLoose(line)) rtl::StrToIntDef(field, 0);
  }
  Guarded([&] { tools::BuildCharaDatabase(rows, current.book); });
  Guarded([&] {
    rtl::TDataModule container(nullptr);
    auto* book = new records::TBook(&container);
    book->SetName(QStringLiteral("Book_ID2"));
    tools::ImportBattleLines(rows, *book, container, [](const QString&) {});
  });
  return 0;
}
