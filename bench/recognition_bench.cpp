// Recognition of one opponent screenshot against a large character book,
// without any window: edge scans, column profile, offsets and five matches.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/Recognition.h"
#include "analysis/SyntheticScreens.h"

namespace {

constexpr quint32 kCharacters = 1000;
const std::array<quint32, 5> kFormation = {101, 202, 303, 404, 505};

const std::vector<analysis::TParaCandidate>& Book() {
  static const std::vector<analysis::TParaCandidate> book = [] {
    std::vector<quint32> characters;
    for (quint32 c = 0; c < kCharacters; ++c) characters.push_back(c);
    const std::vector<QString> paras = analysis::CaptureSyntheticGazouPara(characters);
    std::vector<analysis::TParaCandidate> candidates;
    for (quint32 c = 0; c < kCharacters; ++c) candidates.push_back({QString::number(c), paras[c]});
    return candidates;
  }();
  return book;
}

// A 440 x 100 screenshot with the strip at scale 1.2.
rtl::TBitmap Shot() {
  analysis::TSyntheticScreen screen;
  screen.Scale = 1.2;
  screen.MarginLeft = 24;
  screen.MarginTop = 12;
  screen.Width = 440;
  screen.Height = 100;
  screen.Noise = 3;
  return analysis::SyntheticFormationShot(kFormation, screen);
}

// The opponent screenshot's size adjustment, as the window does it.
rtl::TBitmap Adjusted(const rtl::TBitmap& pasted) {
  rtl::TBitmap work(pasted);
  const qint32 d = analysis::ScanStripEdges(work, work.Width(), true).Width();
  if (analysis::WithinTekiBand(d)) return work;
  const double rate = double(analysis::kTekiStripWidth) / d;
  const int w = analysis::ScaledExtent(pasted.Width(), rate);
  const int h = analysis::ScaledExtent(pasted.Height(), rate);
  rtl::TBitmap scaled(w, h, Qt::white);
  scaled.StretchDraw(QRect(0, 0, w, h), pasted);
  return scaled;
}

void BM_RecognizeFormation1000(benchmark::State& state) {
  const std::vector<analysis::TParaCandidate>& book = Book();
  const rtl::TBitmap shot = Shot();
  for (auto _ : state) {
    rtl::TBitmap work(shot);  // the scans mark a copy of their own
    benchmark::DoNotOptimize(analysis::RecognizeFormation(work, book));
  }
}
BENCHMARK(BM_RecognizeFormation1000)->Unit(benchmark::kMillisecond);

// The same after the size adjustment, which is what a press of the button runs.
void BM_AdjustAndRecognizeFormation1000(benchmark::State& state) {
  const std::vector<analysis::TParaCandidate>& book = Book();
  const rtl::TBitmap shot = Shot();
  {
    rtl::TBitmap work = Adjusted(shot);
    const analysis::TFormationMatch check = analysis::RecognizeFormation(work, book);
    for (int k = 0; k < 5; ++k)
      if (check.Icons[k].Match.BestName != QString::number(kFormation[k]) ||
          !analysis::AcceptsCorrel(check.Icons[k].Match.BestCorrel)) {
        state.SkipWithError("the synthetic formation is not recognised");
        return;
      }
  }
  for (auto _ : state) {
    rtl::TBitmap work = Adjusted(shot);
    benchmark::DoNotOptimize(analysis::RecognizeFormation(work, book));
  }
}
BENCHMARK(BM_AdjustAndRecognizeFormation1000)->Unit(benchmark::kMillisecond);

}  // namespace
