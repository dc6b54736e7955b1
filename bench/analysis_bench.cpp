/*
 * Google Benchmark cases for the image analysis: the feature list of one cut icon square, matching
 * one probe against 500 stored feature strings, and the column scan with its deviations and
 * borders. Every case works on a picture of seeded noise, so runs repeat exactly.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/GazouPara.h"
#include "analysis/IconFeatures.h"
#include "analysis/PelkGazou.h"
#include "rtl/bitmap.h"

namespace {

// A screenshot-sized picture of deterministic noise.
rtl::TBitmap NoiseShot(int width, int height, quint32 seed) {
  rtl::TBitmap shot(width, height);
  for (int y = 0; y < height; ++y) {
    quint8* row = shot.ScanLine(y);
    // Three bytes a pixel are filled for each row.
    for (int i = 0; i < 3 * width; ++i) {
      // A linear congruential step; the top byte is kept because the low bits of such a generator
      // repeat with short periods.
      seed = seed * 1664525u + 1013904223u;
      row[i] = static_cast<quint8>(seed >> 24);
    }
  }
  return shot;
}

void BM_IconFeatureList(benchmark::State& state) {
  const rtl::TBitmap shot = NoiseShot(330, 120, 1);
  for (auto _ : state) {
    const rtl::TBitmap square = analysis::CutIconSquare(shot, 55, 40);
    benchmark::DoNotOptimize(analysis::GetIconFeatures(square));
  }
}
BENCHMARK(BM_IconFeatureList);

void BM_MatchIconAgainst500(benchmark::State& state) {
  const rtl::TBitmap shot = NoiseShot(330, 120, 2);
  std::vector<analysis::TParaCandidate> book;
  for (int i = 0; i < 500; ++i) {
    // No i reaches the probe's position (55, 40), because (i * 3) % 60 is always a multiple of 3;
    // the probe therefore has no stored twin.
    const rtl::TBitmap square = analysis::CutIconSquare(shot, (i * 7) % 270, (i * 3) % 60);
    book.push_back(
        {QString::number(i), analysis::FormatGazouPara(analysis::GetIconFeatures(square))});
  }
  const std::vector<qint32> probe =
      analysis::GetIconFeatures(analysis::CutIconSquare(shot, 55, 40));
  for (auto _ : state) benchmark::DoNotOptimize(analysis::MatchGazouPara(probe, book));
}
BENCHMARK(BM_MatchIconAgainst500);

// The gap search of one screenshot strip: scan, deviations, borders.
void BM_ColumnProfile(benchmark::State& state) {
  const rtl::TBitmap shot = NoiseShot(330, 120, 3);
  for (auto _ : state) {
    analysis::TMatrix r, g, b;
    // The scanned area runs from column 10, row 30 to the last column and row, 329 and 119 here.
    analysis::GetTateScanList({10, 30, shot.Width() - 1, shot.Height() - 1}, r, g, b, shot);
    std::vector<double> deviations;
    analysis::GetItemStdevList(r, deviations);
    analysis::TBorderList borders;
    analysis::GetBorderList(borders, deviations, 10.0);
    benchmark::DoNotOptimize(borders);
  }
}
BENCHMARK(BM_ColumnProfile);

}  // namespace
