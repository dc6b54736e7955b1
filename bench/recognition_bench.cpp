// Recognition of one opponent screenshot against a large character book,
// without any window: edge scans, column profile, offsets and five matches.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "analysis/ParaCache.h"
#include "analysis/Recognition.h"
#include "analysis/SyntheticScreens.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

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
  const double rate = analysis::StripRate(analysis::kTekiStripWidth, d);
  const int w = analysis::ScaledExtent(pasted.Width(), rate);
  const int h = analysis::ScaledExtent(pasted.Height(), rate);
  rtl::TBitmap scaled(w, h, Qt::white);
  scaled.StretchDraw(QRect(0, 0, w, h), pasted);
  return scaled;
}

// The same characters as records of a character book, as the window holds them.
std::unique_ptr<rtl::TDataModule> CharaContainer(records::TBook*& book) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  book = new records::TBook(container.get());
  book->SetName(QStringLiteral("Book_ID1"));
  for (const analysis::TParaCandidate& candidate : Book()) {
    auto* item = new records::TRefItem(container.get());
    book->Add(item);
    item->AddDocument(QStringLiteral("CharaName"), candidate.CharaName);
    item->AddDocument(QStringLiteral("GazouPara"), candidate.GazouPara);
  }
  return container;
}

// What a press of the button runs after the size adjustment: the parameters
// kept since the last press, checked against the book, and the recognition.
void BM_RecognizeFormation1000(benchmark::State& state) {
  records::TBook* book = nullptr;
  const auto container = CharaContainer(book);
  analysis::TCharaParaCache cache;
  cache.Refresh(book);
  const rtl::TBitmap shot = Shot();
  for (auto _ : state) {
    rtl::TBitmap work(shot);  // the scans mark a copy of their own
    benchmark::DoNotOptimize(analysis::RecognizeFormation(work, cache.Refresh(book)));
  }
}
BENCHMARK(BM_RecognizeFormation1000)->Unit(benchmark::kMillisecond);

// The same with the parameter texts converted at every recognition.
void BM_RecognizeFormation1000Unconverted(benchmark::State& state) {
  const std::vector<analysis::TParaCandidate>& book = Book();
  const rtl::TBitmap shot = Shot();
  for (auto _ : state) {
    rtl::TBitmap work(shot);
    benchmark::DoNotOptimize(analysis::RecognizeFormation(work, book));
  }
}
BENCHMARK(BM_RecognizeFormation1000Unconverted)->Unit(benchmark::kMillisecond);

// The check that the kept parameters are still those of the book.
void BM_ParaCacheCheck1000(benchmark::State& state) {
  records::TBook* book = nullptr;
  const auto container = CharaContainer(book);
  analysis::TCharaParaCache cache;
  cache.Refresh(book);
  for (auto _ : state) benchmark::DoNotOptimize(&cache.Refresh(book));
}
BENCHMARK(BM_ParaCacheCheck1000)->Unit(benchmark::kMicrosecond);

// The conversion after one character's parameters were saved.
void BM_ParaCacheOneChanged1000(benchmark::State& state) {
  records::TBook* book = nullptr;
  const auto container = CharaContainer(book);
  analysis::TCharaParaCache cache;
  cache.Refresh(book);
  auto* record = static_cast<records::TDataItem*>(book->Items()->GetItem(500));
  const QString para = record->GetStringByName(QStringLiteral("GazouPara"));
  int flip = 0;
  for (auto _ : state) {
    record->SetTextByName(QStringLiteral("GazouPara"), (++flip & 1) ? para + u'0' : para);
    benchmark::DoNotOptimize(&cache.Refresh(book));
  }
}
BENCHMARK(BM_ParaCacheOneChanged1000)->Unit(benchmark::kMicrosecond);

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
