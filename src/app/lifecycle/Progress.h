#pragma once
// Progress of work on the window's thread that may take a while: a modal box
// without a cancel button that names the file and shows how much of it is
// done. It appears once the work has run for kShowAfterMs and is redrawn at
// most every kRedrawMs. Only drawing and other events that start no handler
// are processed meanwhile: clicks and keys wait until the work ends, and a
// request to close a window (the window system's or a signal's) is carried
// out right after it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "rtl/progress.h"

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace app {

class TProgress : public QObject {
 public:
  enum class TUnit { Bytes, Lines, Records };
  // Milliseconds since some fixed point; tests give their own.
  using TClock = std::function<qint64()>;

  static constexpr qint64 kShowAfterMs = 200;
  static constexpr qint64 kRedrawMs = 50;

  // total: the amount of the whole work in unit, or 0 when it is not known yet.
  TProgress(QWidget* parent, const QString& fileName, TUnit unit, qint64 total,
            TClock clock = {});
  ~TProgress() override;
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // A new stage of the same work, for example the records of a file after its bytes.
  void Restart(TUnit unit, qint64 total);
  // Done so far; cheap enough to be called for every line. Raises EAbandoned
  // when a close waits for work that may give way (Work.h).
  void Step(qint64 done);
  // Step for the window-free cores: their reports in unit, with the total they give.
  rtl::TProgressReport Reporter(TUnit unit);

  bool Shown() const;
  // The text the box shows, e.g. "party.dfm\n1,024 / 4,096 バイト".
  QString Text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  void Redraw();

  QPointer<QWidget> FParent;
  QString FFileName;
  TUnit FUnit;
  qint64 FTotal;
  qint64 FDone = 0;
  TClock FClock;
  qint64 FStart = 0;
  qint64 FLastRedraw = 0;
  std::unique_ptr<QDialog> FDialog;
  QLabel* FLabel = nullptr;
  QProgressBar* FBar = nullptr;
  // Windows asked to close while the work ran; they close when it ends.
  QList<QPointer<QWidget>> FClosing;
};

}  // namespace app
