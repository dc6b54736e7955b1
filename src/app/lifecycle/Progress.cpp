/*
 * Shows a delayed modal progress box for long work on the window's thread. Step records the amount
 * done and lets TWork::CheckAbandon raise first. Once kShowAfterMs have passed since construction,
 * Step creates the box and then redraws it at most every kRedrawMs. While the box is shown, an
 * application-wide event filter swallows close events of other windows and remembers them. The
 * destructor removes the filter, deletes the box and queues those closes.
 */
#include "Progress.h"

#include "Work.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace app {

namespace {

// Bar resolution: the fraction done is scaled to 0..1000, so 1,024 of 4,096 gives 250.
constexpr int kBarSteps = 1000;

QString UnitName(TProgress::TUnit unit) {
  switch (unit) {
    case TProgress::TUnit::Bytes:
      return QStringLiteral("バイト");
    case TProgress::TUnit::Lines:
      return QStringLiteral("行");
    case TProgress::TUnit::Records:
      return QStringLiteral("件");
  }
  return {};
}

// The lambda copies share one timer, which lives as long as any copy of the clock.
TProgress::TClock SteadyClock() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return timer->elapsed(); };
}

}  // namespace

// FClock is declared before FStart, so it is set first and FStart can read the starting time from
// it.
TProgress::TProgress(QWidget* parent, const QString& fileName, TUnit unit, qint64 total,
                     TClock clock)
    : FParent(parent),
      FFileName(fileName),
      FUnit(unit),
      FTotal(total),
      FClock(clock ? std::move(clock) : SteadyClock()),
      FStart(FClock()) {}

TProgress::~TProgress() {
  if (!FDialog) return;
  qApp->removeEventFilter(this);
  FDialog.reset();
  // The closes are queued, so they run once control returns to the event loop. QPointer skips
  // windows deleted meanwhile.
  for (const QPointer<QWidget>& window : FClosing)
    if (window) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

void TProgress::Restart(TUnit unit, qint64 total) {
  FUnit = unit;
  FTotal = total;
  FDone = 0;
  if (Shown()) Redraw();
}

rtl::TProgressReport TProgress::Reporter(TUnit unit) {
  return [this, unit](qint64 done, qint64 total) {
    // A change of unit or total starts a new stage with done reset. For example, a report whose
    // total first reads 0 and later the real size redraws with the known total.
    if (unit != FUnit || total != FTotal) Restart(unit, total);
    Step(done);
  };
}

void TProgress::Step(qint64 done) {
  // Checked before anything else, so abandonment is raised even while the box is still hidden.
  TWork::CheckAbandon();
  FDone = done;
  const qint64 now = FClock();
  if (!Shown()) {
    // With FStart 0, a step at 150 ms draws nothing; a step at 210 ms shows the box and draws it
    // at once.
    if (now - FStart < kShowAfterMs) return;
    Show();
  } else if (now - FLastRedraw < kRedrawMs) {
    return;
  }
  FLastRedraw = now;
  Redraw();
}

bool TProgress::Shown() const { return FDialog != nullptr; }

QString TProgress::Text() const {
  const QLocale locale(QLocale::Japanese, QLocale::Japan);
  QString amount = locale.toString(FDone);
  if (FTotal > 0) amount += QStringLiteral(" / ") + locale.toString(FTotal);
  return FFileName + u'\n' + amount + u' ' + UnitName(FUnit);
}

void TProgress::Show() {
  FDialog = std::make_unique<QDialog>(FParent ? FParent->window() : nullptr,
                                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  FDialog->setWindowTitle(QStringLiteral("処理中"));
  FDialog->setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(FDialog.get());
  FLabel = new QLabel(FDialog.get());
  FBar = new QProgressBar(FDialog.get());
  FBar->setMinimumWidth(320);
  layout->addWidget(FLabel);
  layout->addWidget(FBar);
  qApp->installEventFilter(this);
  FDialog->show();
}

void TProgress::Redraw() {
  FLabel->setText(Text());
  if (FTotal > 0) {
    FBar->setRange(0, kBarSteps);
    // min keeps an overshoot at the end of the bar: 5,000 of 4,096 gives 1,000.
    FBar->setValue(static_cast<int>(std::min(FDone, FTotal) * kBarSteps / FTotal));
  } else {
    FBar->setRange(0, 0);  // an amount not known: the busy bar
  }
  // Drawing only: no input and no socket (the close-on-signal pipe) starts a
  // handler in the middle of the work.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers);
}

bool TProgress::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // Only close events of top-level windows other than the box itself are held back.
  if (event->type() != QEvent::Close || !widget || !widget->isWindow() ||
      widget == FDialog.get())
    return false;
  // The work still uses what the window holds: it closes when the work ends.
  if (!FClosing.contains(widget)) FClosing << widget;
  // Ignoring the event and returning true stops it, so the window stays open while the work runs.
  event->ignore();
  return true;
}

}  // namespace app
