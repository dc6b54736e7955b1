// Merging another battle database file into the book.
#include <gtest/gtest.h>

#include <QFile>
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
#include "rtl/errors.h"
#include "rtl/files.h"

namespace {

// Makes a container with a book named Book_ID2 inside it; the book comes back through the
// reference and the caller holds the container.
std::unique_ptr<rtl::TDataModule> BattleContainer(records::TBook*& book) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  book = new records::TBook(container.get());
  book->SetName("Book_ID2");
  return container;
}

// The file holds three formations and the book already has f,g,h,i,j. That counts as F,G,H,I,J
// here despite the letter case, so two of the three are added.
TEST(MergeBattleFile, ReportsTheBytesReadAndEveryRecordOfTheFileLookedAt) {
  // Registers the record and data module classes, so the file's components can be recreated when
  // read.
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
  // Two callbacks: the first reports bytes of the file, the second records of the file looked at.
  const int added = battles::MergeBattleFile(
      path, *book, *container, battles::BuildBattleIndex(book),
      [&](qint64 done, qint64 total) { bytes.emplace_back(done, total); },
      [&](qint64 done, qint64 total) { reports.emplace_back(done, total); });
  EXPECT_EQ(added, 2);
  const qint64 size = QFileInfo(path).size();
  // The file's bytes as read, then as their records are made.
  ASSERT_FALSE(bytes.empty());
  // The first byte report is the whole file, read in one go; the later ones report up to the size
  // as records are made.
  EXPECT_EQ(bytes.front(), (std::pair<qint64, qint64>{size, size}));
  for (const auto& [done, total] : bytes) {
    EXPECT_LE(done, size);
    EXPECT_EQ(total, size);
  }
  // Every record of the file is counted, the skipped duplicate too, from 0 of 3 up to 3 of 3.
  EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

}  // namespace

namespace {

// A file chosen by mistake says what it is and what is expected, after the
// reader's own words; nothing is added.
TEST(MergeBattleFile, AFileThatIsNoDatabaseOrADamagedOneSaysWhatWasChosen) {
  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo()});
  QTemporaryDir dir;
  const QString damaged = dir.filePath("party.dfm");
  {
    records::TBook* other;
    auto container = BattleContainer(other);
    for (int i = 0; i < 20; ++i) {
      auto* record = new records::TRefItem(container.get());
      other->Add(record);
      record->AddDocument("party", QStringLiteral("A,B,C,D,%1").arg(i));
    }
    persistence::WriteComponentResFile(damaged, container.get());
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // Cutting to half and growing back to full size leaves the second half as zero bytes.
    ASSERT_TRUE(file.resize(size / 2));
    ASSERT_TRUE(file.resize(size));  // the rest is zeros, as a copy that stopped leaves it
  }
  const QString picture = dir.filePath("shot.png");
  {
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
  }
  // For the picture, the reader's first line must begin with a stream-format message. For the
  // damaged file the first line only has to be non-empty, since an empty prefix matches any text.
  const struct {
    QString file;
    QString first;   // the reader's own message
    QString second;  // what was chosen and what is expected
  } cases[] = {
      {picture, QStringLiteral("ストリーム形式が無効です"), battles::NoDatabaseMessage(picture)},
      // Whatever the reader met where the zeros begin.
      {damaged, QString(), battles::DamagedMergeMessage(damaged)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    records::TBook* book;
    auto container = BattleContainer(book);
    try {
      battles::MergeBattleFile(c.file, *book, *container, battles::BuildBattleIndex(book));
      // Reached only if the merge returned instead of throwing.
      ADD_FAILURE() << "merged";
    } catch (const rtl::Exception& error) {
      const QStringList lines = error.Message().split(u'\n');
      // Exactly two lines: the reader's message, then the message naming the chosen file.
      ASSERT_EQ(lines.size(), 2);
      EXPECT_FALSE(lines[0].isEmpty());
      EXPECT_TRUE(lines[0].startsWith(c.first)) << lines[0].toStdString();
      EXPECT_EQ(lines[1], c.second);
    }
    // Nothing is added, not even records read before the damage.
    EXPECT_EQ(book->Items()->GetCount(), 0);
  }
  EXPECT_TRUE(battles::NoDatabaseMessage(picture).contains(rtl::ShownPath(picture)));
  EXPECT_TRUE(battles::NoDatabaseMessage(picture).contains(QStringLiteral("Party.dfm")));
}

}  // namespace
