/*
 * Times two text helpers on inputs that are built once, before timing starts. One splits 100,000
 * comma-separated lines with quoted fields, and the other decodes a 10 MB Shift_JIS buffer. Each
 * reports its throughput as lines or bytes per iteration.
 */
#include <benchmark/benchmark.h>

#include <QStringEncoder>
#include <vector>

#include "rtl/commasplit.h"
#include "rtl/textfile.h"

namespace {

// 100,000 lines shaped like the character and battle lists, quoted fields included.
std::vector<QString> CsvLines() {
  std::vector<QString> lines;
  lines.reserve(100000);
  for (int i = 0; i < 100000; ++i)
    lines.push_back(
        QStringLiteral("属性%1,レア%2,グループ,キャラクター名%3,\"備考, \"\"引用\"\" あり\",%4")
            .arg(i % 5)
            .arg(i % 7)
            .arg(i)
            .arg(i * 31));
  return lines;
}

void BM_SplitCommaStrict(benchmark::State& state) {
  const std::vector<QString> lines = CsvLines();
  qint64 fields = 0;
  for (auto _ : state) {
    // fields keeps adding up across all lines and all iterations, so its final value is no count
    // per pass; it only gives the split results a use.
    for (const QString& line : lines) fields += rtl::SplitCommaStrict(line).size();
    benchmark::DoNotOptimize(fields);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<qint64>(lines.size()));
}
BENCHMARK(BM_SplitCommaStrict)->Unit(benchmark::kMillisecond);

// 10 MB of code page 932 text: kana, kanji, half-width katakana, ASCII and line breaks.
QByteArray Cp932Buffer() {
  QStringEncoder encoder("Shift_JIS");
  const QByteArray line =
      encoder.encode(QStringLiteral("火属性,★５,未登録,ヒーロー表示ｱｲｳ,0x64,①ⅰ纊～\r\n"));
  QByteArray buffer;
  // The loop stops at the first size of at least 10,000,000 bytes, which can overshoot by less
  // than one line. Reserving that extra line keeps the buffer from reallocating.
  buffer.reserve(10 * 1000 * 1000 + line.size());
  while (buffer.size() < 10 * 1000 * 1000) buffer += line;
  return buffer;
}

void BM_DecodeTextCp932(benchmark::State& state) {
  const QByteArray buffer = Cp932Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(rtl::DecodeText(buffer));
  state.SetBytesProcessed(state.iterations() * buffer.size());
}
BENCHMARK(BM_DecodeTextCp932)->Unit(benchmark::kMillisecond);

}  // namespace
