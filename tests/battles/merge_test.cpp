// Merging another battle database file into the book.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "battles/BattleEdits.h"
#include "battles/BattleIndex.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "records/Registration.h"
#include "rtl/datamodule.h"

namespace {

std::unique_ptr<rtl::TDataModule> BattleContainer(records::TBook*& book) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  book = new records::TBook(container.get());
  book->SetName("Book_ID2");
  return container;
}

TEST(MergeBattleFile, ReportsTheBytesReadAndEveryRecordOfTheFileLookedAt) {
  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo()});
  QTemporaryDir dir;
  const QString path = dir.filePath("party.dfm");
  {
    records::TBook* other;
    auto container = BattleContainer(other);
    for (const char* party : {"A,B,C,D,E", "F,G,H,I,J", "K,L,M,N,O"}) {
      auto* record = new records::TRefItem(container.get());
      other->Add(record);
      record->AddDocument("party", party);
    }
    persistence::WriteComponentResFile(path, container.get());
  }
  records::TBook* book;
  auto container = BattleContainer(book);
  auto* known = new records::TRefItem(container.get());
  book->Add(known);
  known->AddDocument("party", "f,g,h,i,j");  // the same formation, other letter case
  std::vector<std::pair<qint64, qint64>> bytes, reports;
  const int added = battles::MergeBattleFile(
      path, *book, *container, battles::BuildBattleIndex(book),
      [&](qint64 done, qint64 total) { bytes.emplace_back(done, total); },
      [&](qint64 done, qint64 total) { reports.emplace_back(done, total); });
  EXPECT_EQ(added, 2);
  const qint64 size = QFileInfo(path).size();
  EXPECT_EQ(bytes, (std::vector<std::pair<qint64, qint64>>{{size, size}}));
  EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

}  // namespace
