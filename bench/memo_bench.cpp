// Showing a battle whose remark is one 10 MB line without break points, through
// the real window (offscreen): in the battle list, and in both searches.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "BenchApplication.h"
#include "app/window/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

// A shown window in a temporary folder whose battle book holds one battle with
// a remark of `length` characters.
struct LongRemarkWindow {
  QTemporaryDir folder;
  std::unique_ptr<app::TForm1> form;

  explicit LongRemarkWindow(qsizetype length) {
    form = bench::NewWindow(folder.path());
    form->show();
    QApplication::processEvents();
    auto* record = new records::TRefItem(form->PartyContainer);
    form->BBook->Add(record);
    record->AddDocument(QStringLiteral("party"), QStringLiteral("A,B,C,D,E"));
    record->AddDocument(QStringLiteral("Bikou"), QString(length, u'x'));
  }
};

// The window shows the text and paints it.
void Shown(app::TForm1& form) {
  QApplication::processEvents();
  form.repaint();
}

void BM_LongRemarkInBattleList(benchmark::State& state) {
  LongRemarkWindow window(state.range(0));
  for (auto _ : state) {
    window.form->ReadBattleDB();
    Shown(*window.form);
  }
}
BENCHMARK(BM_LongRemarkInBattleList)->Arg(10 << 20)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LongRemarkInSearchResult(benchmark::State& state) {
  LongRemarkWindow window(state.range(0));
  window.form->ReadBattleDB();
  window.form->Label4->setText(QStringLiteral("A,未登録,C,D,E"));
  for (auto _ : state) {
    window.form->Button13->click();
    Shown(*window.form);
  }
}
BENCHMARK(BM_LongRemarkInSearchResult)->Arg(10 << 20)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LongRemarkOfExactHit(benchmark::State& state) {
  LongRemarkWindow window(state.range(0));
  window.form->ReadBattleDB();
  window.form->Label4->setText(QStringLiteral("A,B,C,D,E"));
  for (auto _ : state) {
    window.form->Button13->click();
    Shown(*window.form);
  }
}
BENCHMARK(BM_LongRemarkOfExactHit)->Arg(10 << 20)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
