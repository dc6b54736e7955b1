// The search button of the real window over a large battle book, the result
// shown in the memo.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>

#include "BenchApplication.h"
#include "app/window/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

// A shown window in an empty folder whose battle book holds n battles drawn
// from 60 character names.
struct SearchWindow {
  QTemporaryDir folder;
  std::unique_ptr<app::TForm1> form;
  explicit SearchWindow(int n) {
    form = bench::NewWindow(folder.path());
    form->show();
    for (int i = 0; i < n; ++i) {
      auto* record = new records::TRefItem(form->PartyContainer);
      form->BBook->Add(record);
      QStringList names;
      for (int k = 0; k < 5; ++k) names << QStringLiteral("キャラ%1").arg((i * 7 + k * 13) % 60);
      record->AddDocument("party", names.join(u','));
      record->AddDocument("Bikou", QStringLiteral("勝ち: キャラ%1 で押し切り").arg(i % 60));
    }
    form->ReadBattleDB();
  }
};

void SearchButton(benchmark::State& state, const QString& formation) {
  SearchWindow window(static_cast<int>(state.range(0)));
  window.form->Label4->setText(formation);
  for (auto _ : state) window.form->Button13->click();
  state.counters["lines"] = window.form->Memo3->document()->blockCount();
}

// Four known characters and an unknown slot: the typical partial search.
void BM_SearchButtonTypical(benchmark::State& state) {
  SearchButton(state, QStringLiteral("キャラ7,キャラ20,未登録,キャラ33,キャラ46"));
}
BENCHMARK(BM_SearchButtonTypical)->Arg(100000)->Unit(benchmark::kMillisecond);

// Five empty slots: every battle is listed.
void BM_SearchButtonAll(benchmark::State& state) { SearchButton(state, QStringLiteral(",,,,")); }
BENCHMARK(BM_SearchButtonAll)->Arg(100000)->Unit(benchmark::kMillisecond);

// The toolkit's own floor for the result above: a bare text control of the
// memo's size given the same text, each time over the same amount.
void BM_SearchButtonAllFloor(benchmark::State& state) {
  QString text;
  {
    SearchWindow window(static_cast<int>(state.range(0)));
    window.form->Label4->setText(QStringLiteral(",,,,"));
    window.form->Button13->click();
    text = window.form->Memo3->toPlainText();
  }
  QPlainTextEdit memo;
  memo.resize(650, 189);
  memo.show();
  memo.setPlainText(text);
  for (auto _ : state) memo.setPlainText(text);
  state.counters["lines"] = memo.document()->blockCount();
}
BENCHMARK(BM_SearchButtonAllFloor)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
