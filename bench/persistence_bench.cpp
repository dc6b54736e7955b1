// Writing and reading the two kinds of database, in memory and through files.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "StreamClasses.h"
#include "persistence/reader.h"
#include "persistence/resfile.h"
#include "persistence/writer.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

// Builds a container with no parent and a book whose parent is that container, then names the
// book. The book comes back through the out parameter so the caller can add records to it. The
// container comes back as the return value and owns the book and every record later made with it
// as parent.
std::unique_ptr<rtl::TDataModule> NewBook(const char* name, records::TBook** book) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  *book = new records::TBook(container.get());
  (*book)->SetName(QString::fromLatin1(name));
  return container;
}

// 200 battle records, each with a formation, remarks and a 100 KB screenshot.
std::unique_ptr<rtl::TDataModule> BattleDatabase() {
  // Called at the start of each builder, before any record exists, so either database can be built
  // first.
  bench::RegisterStreamClasses();
  records::TBook* book;
  auto container = NewBook("Book_ID2", &book);
  for (int i = 0; i < 200; ++i) {
    auto* item = new records::TRefItem(container.get());
    book->Add(item);
    item->AddDocument(QStringLiteral("party"),
                      QStringLiteral("キャラ%1,キャラB,未登録,キャラD,キャラE").arg(i));
    item->AddDocument(QStringLiteral("Bikou"), QStringLiteral("勝ち: 編成 %1\r\n二行目").arg(i));
    // Each screenshot is 100 × 1024 = 102,400 bytes, all set to i cast to char, so the 200 records
    // carry about 20 MB of picture data.
    QByteArray image(100 * 1024, static_cast<char>(i));
    rtl::TMemoryStream stream(image);
    item->SetRichTextByName(QStringLiteral("PartyImage"), stream, QString());
  }
  return container;
}

// 5,000 character records, each with six named texts.
std::unique_ptr<rtl::TDataModule> CharacterDatabase() {
  bench::RegisterStreamClasses();
  records::TBook* book;
  auto container = NewBook("Book_ID1", &book);
  for (int i = 0; i < 5000; ++i) {
    auto* item = new records::TRefItem(container.get());
    book->Add(item);  // "TypeName" = "未決定"
    item->AddDocument(QStringLiteral("CharaIdx1"), QStringLiteral("属性%1").arg(i % 5));
    item->AddDocument(QStringLiteral("CharaIdx2"), QStringLiteral("星%1").arg(i % 6));
    item->AddDocument(QStringLiteral("CharaIdx3"), QStringLiteral("Group %1").arg(i % 40));
    item->AddDocument(QStringLiteral("CharaName"), QStringLiteral("キャラクター%1").arg(i));
    // The record index goes first, so no two records share this text; the 26 numbers after it are
    // the same for every record.
    item->AddDocument(
        QStringLiteral("GazouPara"),
        QStringLiteral("%1,812,655,1020,733,590,1201,830,641,977,701,569,1180,821,633,"
                       "1003,717,588,1190,826,640,988,709,579,1185,824,637")
            .arg(i));
    item->SetSelected(true);
  }
  return container;
}

// Both totals are one iteration's amount times the iteration count, so the library can report
// throughput. bytes is the size of one written stream or file.
void Report(benchmark::State& state, qint64 bytes, qint64 records) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * records);
}

void WriteMemory(benchmark::State& state, rtl::TDataModule* container, qint64 records) {
  qint64 size = 0;
  // size is overwritten in every round. Every round writes the same container, so the last size
  // stands for all of them.
  for (auto _ : state) {
    const QByteArray stream = persistence::WriteComponentStream(container);
    size = stream.size();
    // Passing the data pointer to DoNotOptimize gives the written stream a use, so the write is
    // not optimised away.
    benchmark::DoNotOptimize(stream.constData());
  }
  Report(state, size, records);
}

void ReadMemory(benchmark::State& state, rtl::TDataModule* source, qint64 records) {
  // The stream is written once, before the loop, so only reading is timed.
  const QByteArray stream = persistence::WriteComponentStream(source);
  for (auto _ : state) {
    auto target = std::make_unique<rtl::TDataModule>(nullptr);
    persistence::ReadComponentStream(stream, target.get());
    // Pausing the timer keeps the destruction of the read objects out of the measurement. A fresh
    // target in each round means every read starts from an empty container.
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  Report(state, stream.size(), records);
}

void WriteFile(benchmark::State& state, rtl::TDataModule* container, qint64 records) {
  // The temporary folder, and the file in it, are removed when dir goes out of scope at the end of
  // the function.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Party.dfm"));
  for (auto _ : state) persistence::WriteComponentResFile(path, container);
  // The file left by the last write gives the byte count per iteration.
  Report(state, QFile(path).size(), records);
}

void ReadFile(benchmark::State& state, rtl::TDataModule* source, qint64 records) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Party.dfm"));
  // The file is written once, before the loop, so each round only reads it.
  persistence::WriteComponentResFile(path, source);
  for (auto _ : state) {
    auto target = std::make_unique<rtl::TDataModule>(nullptr);
    persistence::ReadComponentResFile(path, target.get());
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  Report(state, QFile(path).size(), records);
}

void BM_BattleWriteMemory(benchmark::State& state) {
  // The temporary container lives until the end of this full expression, so the raw pointer stays
  // valid for the whole WriteMemory call. Building the database is not timed.
  WriteMemory(state, BattleDatabase().get(), 200);
}
void BM_BattleReadMemory(benchmark::State& state) {
  ReadMemory(state, BattleDatabase().get(), 200);
}
void BM_BattleWriteFile(benchmark::State& state) { WriteFile(state, BattleDatabase().get(), 200); }
void BM_BattleReadFile(benchmark::State& state) { ReadFile(state, BattleDatabase().get(), 200); }

// The yardstick of the file benchmarks: copying a file of the battle database's size.
void BM_BattlePlainFileCopy(benchmark::State& state) {
  QTemporaryDir dir;
  const QString from = dir.filePath(QStringLiteral("Party.dfm"));
  const QString to = dir.filePath(QStringLiteral("party.ba1"));
  // The source is the real battle file, so the copy moves exactly as many bytes as the file
  // benchmarks do.
  persistence::WriteComponentResFile(from, BattleDatabase().get());
  for (auto _ : state) {
    // QFile::copy fails when the target already exists, so the previous round's copy is removed
    // first.
    QFile::remove(to);
    if (!QFile::copy(from, to)) state.SkipWithError("copy failed");
  }
  Report(state, QFile(from).size(), 200);
}

void BM_CharaWriteMemory(benchmark::State& state) {
  WriteMemory(state, CharacterDatabase().get(), 5000);
}
void BM_CharaReadMemory(benchmark::State& state) {
  ReadMemory(state, CharacterDatabase().get(), 5000);
}
void BM_CharaWriteFile(benchmark::State& state) {
  WriteFile(state, CharacterDatabase().get(), 5000);
}
void BM_CharaReadFile(benchmark::State& state) { ReadFile(state, CharacterDatabase().get(), 5000); }

// Files are timed by the wall clock: the disk's work is not the process's CPU time.
BENCHMARK(BM_BattleWriteMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleReadMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BattleReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BattlePlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CharaWriteMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharaReadMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharaWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CharaReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
