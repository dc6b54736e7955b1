// Hostile database files: the cost of child positions and the peak memory of a
// load, for files built to cost as much as possible per byte.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>
#include <string>

#include "ProcessMemory.h"
#include "StreamClasses.h"
#include "persistence/reader.h"
#include "persistence/resfile.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

namespace {

QByteArray SS(QByteArrayView text) { return char(text.size()) + text.toByteArray(); }

QByteArray Int(qint32 value) {
  if (value >= -128 && value <= 127) return QByteArray("\x02", 1) + char(value);
  QByteArray out("\x04", 1);
  const qint32 le = qToLittleEndian(value);
  return out + QByteArray(reinterpret_cast<const char*>(&le), 4);
}

QByteArray Zero(int count) { return QByteArray(count, '\0'); }

// "TPF0" and an unnamed container holding children.
QByteArray StreamOf(const QByteArray& children) {
  return "TPF0" + SS("TDataModule") + SS("") + Zero(1) + children + Zero(1);
}

QByteArray BookOf(const QByteArray& records) {
  return SS("TBook") + SS("Book_ID2") + Zero(1) + records + Zero(1);
}

// One record whose properties are props.
QByteArray RecordWith(const QByteArray& props) {
  return BookOf(SS("TRefItem") + SS("") + props + Zero(2));
}

QByteArray Repeat(QByteArrayView piece, qsizetype bytes) {
  QByteArray out;
  out.reserve(bytes + piece.size());
  while (out.size() < bytes) out.append(piece);
  return out;
}

// Minimal records, each moved by a child position: none, to the front, to the middle.
enum class Positions { none, front, middle };

QByteArray ChildPositionStream(int records, Positions positions) {
  const QByteArray record = SS("TRefItem") + SS("") + Zero(2);
  QByteArray body;
  body.reserve(records * (record.size() + 6));
  for (int i = 0; i < records; ++i) {
    if (positions != Positions::none)
      body += "\xF2" + Int(positions == Positions::front ? 0 : i / 2);
    body += record;
  }
  return StreamOf(BookOf(body));
}

// Reading and releasing a book of 200,000 minimal records.
void BM_ChildPositions(benchmark::State& state) {
  bench::RegisterStreamClasses();
  const auto positions = static_cast<Positions>(state.range(1));
  const QByteArray stream = ChildPositionStream(static_cast<int>(state.range(0)), positions);
  for (auto _ : state) {
    auto target = std::make_unique<rtl::TDataModule>(nullptr);
    persistence::ReadComponentStream(stream, target.get());
    target.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_ChildPositions)
    ->ArgsProduct({{200000}, {0, 1, 2}})
    ->ArgNames({"records", "positions"})
    ->Unit(benchmark::kMillisecond);

// References through the group root, then records with one named text each:
// the references must not be looked at again for every collection.
void BM_ReferencesThenNamedTexts(benchmark::State& state) {
  bench::RegisterStreamClasses();
  const QByteArray reference = SS("GrpItems.OtherVesselItem") + "\x07" + SS("A");
  const QByteArray record = SS("TRefItem") + SS("") + SS("TextList") + "\x0E\x01" + SS("Name") +
                            "\x06" + SS("x") + Zero(4);
  QByteArray book = SS("TBook") + SS("Book_ID2");
  for (int i = 0; i < state.range(0); ++i) book += reference;
  book += Zero(1);
  for (int i = 0; i < 100000; ++i) book += record;
  const QByteArray stream = StreamOf(book + Zero(1));
  for (auto _ : state) {
    auto target = std::make_unique<rtl::TDataModule>(nullptr);
    persistence::ReadComponentStream(stream, target.get());
  }
  state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_ReferencesThenNamedTexts)
    ->Arg(0)
    ->Arg(200000)
    ->ArgName("references")
    ->Unit(benchmark::kMillisecond);

using bench::ResetPeak;
using bench::StatusKb;

constexpr qsizetype kHostileSize = 20 << 20;

QByteArray HostileStream(int kind) {
  switch (kind) {
    case 0:  // empty named texts: 01 00 each
      return StreamOf(RecordWith(SS("TextList") + "\x0E" +
                                 Repeat(QByteArray("\x01\x00", 2), kHostileSize) + Zero(1)));
    case 1:  // empty named binaries
      return StreamOf(RecordWith(SS("BinaryList") + "\x0E" +
                                 Repeat(QByteArray("\x01\x00", 2), kHostileSize) + Zero(1)));
    case 2:  // empty lines: 06 00 each
      return StreamOf(RecordWith(SS("TextList") + "\x0E\x01" + SS("Strings.Strings") + "\x01" +
                                 Repeat(QByteArray("\x06\x00", 2), kHostileSize) + Zero(3)));
    case 3:  // one-character lines
      return StreamOf(RecordWith(SS("TextList") + "\x0E\x01" + SS("Strings.Strings") + "\x01" +
                                 Repeat("\x06\x01\x41", kHostileSize) + Zero(3)));
    case 4:  // unnamed books below the container
      return StreamOf(Repeat(SS("TBook") + SS("") + Zero(2), kHostileSize));
    case 5:  // unnamed records in a book
      return StreamOf(BookOf(Repeat(SS("TRefItem") + SS("") + Zero(2), kHostileSize)));
    case 6:  // unnamed nodes in a book
      return StreamOf(BookOf(Repeat(SS("TKSNode") + SS("") + Zero(2), kHostileSize)));
    case 7:  // unnamed nodes inside unnamed nodes, 200 deep, repeated
    {
      QByteArray nested;
      for (int i = 0; i < persistence::kMaxNestingDepth - 3; ++i)
        nested = SS("TKSNode") + SS("") + Zero(1) + nested + Zero(1);
      return StreamOf(BookOf(Repeat(nested, kHostileSize)));
    }
    case 8:  // references through the group root, resolved at the end
      return StreamOf(BookOf(Zero(0)).chopped(2) +
                      Repeat(SS("GrpItems.OtherVesselItem") + "\x07" + SS("A"), kHostileSize) +
                      Zero(2));
    case 9:  // the shortest class name of a record kind
      return StreamOf(BookOf(Repeat(SS("TQnode") + SS("") + Zero(2), kHostileSize)));
    default:  // empty named texts in minimal records
      return StreamOf(BookOf(Repeat(
          SS("TRefItem") + SS("") + SS("TextList") + QByteArray("\x0E\x01\x00\x00", 4) + Zero(2),
          kHostileSize)));
  }
}

const char* const kHostileNames[] = {
    "emptyTexts", "emptyBinaries", "emptyLines", "shortLines", "books",           "records",
    "nodes",      "nestedNodes",   "references", "qnodes",     "recordsWithTexts"};

// Peak resident memory above what the process held before, per byte of the file.
void BM_HostilePeakMemory(benchmark::State& state) {
  bench::RegisterStreamClasses();
  const int kind = static_cast<int>(state.range(0));
  state.SetLabel(kHostileNames[kind]);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Party.dfm"));
  qint64 size = 0;
  {
    const QByteArray stream = HostileStream(kind);
    QByteArray header("\xFF\x0A\x00TDATAMODULE\x00\x30\x10", 17);
    const quint32 le = qToLittleEndian(static_cast<quint32>(stream.size()));
    header.append(reinterpret_cast<const char*>(&le), 4);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(header + stream);
    size = file.size();
  }
  double peak = 0;
  QString error;
  for (auto _ : state) {
    ResetPeak();
    const qint64 before = StatusKb("VmRSS:");
    auto target = std::make_unique<rtl::TDataModule>(nullptr);
    try {
      persistence::ReadComponentResFile(path, target.get());
    } catch (const rtl::Exception& e) {
      error = e.Message();
    }
    peak = static_cast<double>(StatusKb("VmHWM:") - before) * 1024;
    target.reset();
  }
  if (!error.isEmpty())
    state.SetLabel(std::string(kHostileNames[kind]) + ": " + error.toStdString());
  state.counters["fileMB"] = static_cast<double>(size) / (1 << 20);
  state.counters["peakMB"] = peak / (1 << 20);
  state.counters["perByte"] = peak / static_cast<double>(size);
  state.counters["within64S"] = peak < 64.0 * size + 64.0 * (1 << 20) ? 1 : 0;
}
BENCHMARK(BM_HostilePeakMemory)->DenseRange(0, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
