// The window's screenshot operations: pasting and scaling the two screenshots,
// recognising the opponent formation, and capturing icon parameters.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <vector>

#include "analysis/GazouPara.h"
#include "analysis/Recognition.h"
#include "app/Controls.h"
#include "app/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/commasplit.h"
#include "rtl/floatformat.h"
#include "rtl/intconv.h"

namespace app {

namespace {

using analysis::TParaCandidate;

// The result is a null QImage when the clipboard holds no image, and ShowImage then leaves the
// control empty.
QImage ClipboardBitmap() { return QGuiApplication::clipboard()->image(); }

// Empties the control; a picture, when there is one, sets its size and is shown 1:1.
void ShowImage(TImageControl* control, const QImage& image) {
  // The control is cleared first, so a paste without an image does not leave the previous picture
  // showing.
  control->ClearPicture();
  if (image.isNull()) return;
  rtl::TBitmap bitmap(image);
  // The control takes the picture's size. CheckTekiShot and AdjustSize measure with the control's
  // width, so that width stays equal to the picture's width.
  control->resize(bitmap.Width(), bitmap.Height());
  control->SetPicture(std::move(bitmap));
}

// Name and parameter text of every character record, in book order.
std::vector<TParaCandidate> CharaCandidates(const records::TBook* book) {
  std::vector<TParaCandidate> candidates;
  // A null book or a book without items gives an empty candidate list.
  if (!book || !book->Items()) return candidates;
  const records::TKSNode* items = book->Items();
  candidates.reserve(items->Count());
  for (int i = 0; i < items->Count(); ++i) {
    // Items that are not data records are skipped, so candidate indexes count only the records
    // kept.
    const auto* record = dynamic_cast<const records::TDataItem*>(items->GetItem(i));
    if (!record) continue;
    candidates.push_back({record->GetStringByName(QStringLiteral("CharaName")),
                          record->GetStringByName(QStringLiteral("GazouPara"))});
  }
  return candidates;
}

void LogRejected(QPlainTextEdit* memo, const std::vector<TParaCandidate>& candidates,
                 const std::vector<int>& rejected) {
  // The rejected values are indexes into candidates, so they must come from a match run against
  // this same list.
  for (const int index : rejected)
    memo->appendPlainText(analysis::RejectedParaMessage(candidates[index].CharaName));
}

// Shows the cut square in the icon image and logs the best match.
void ShowIconMatch(TForm1& form, const analysis::TIconMatch& icon,
                   const std::vector<TParaCandidate>& candidates, bool logRejected) {
  form.Image2->ClearPicture();
  form.Image2->resize(icon.Square.Width(), icon.Square.Height());
  form.Image2->SetPicture(icon.Square);
  // Rejected parameter texts are logged only when asked. Button26Click asks only for the first
  // icon, so the same rejections are not repeated five times.
  if (logRejected) LogRejected(form.Memo1, candidates, icon.Match.Rejected);
  form.Memo1->appendPlainText(icon.Match.BestName + QStringLiteral("= ") +
                              rtl::FloatToStr(icon.Match.BestCorrel));
}

// This is 67,108,864 pixels. Because the test is strictly greater, 8192 by 8192 still passes.
constexpr qint64 kMaxScaledPixels = 64LL * 1024 * 1024;

[[noreturn]] void RefuseShot() {
  throw analysis::ERecognitionError(analysis::TooSmallShotMessage());
}

// Refuses, before anything is marked or redrawn, an opponent screenshot that the
// size adjustment cannot measure or that would leave the working image too small
// for the edge scans.
void CheckTekiShot(const TForm1& form) {
  const rtl::TBitmap& shot = form.Image1->Picture();
  const qint32 W = form.Image1->width();
  if (shot.Empty() || shot.Height() < analysis::kMinMeasureHeight || W < analysis::kMinMeasureWidth)
    RefuseShot();
  rtl::TBitmap probe(shot);  // shares the pixels; the dry run marks nothing
  const qint32 d = analysis::ScanStripEdges(probe, W, false).Width();
  // A width of zero or less means the scan found no strip to measure.
  if (d <= 0) RefuseShot();
  qint32 width = shot.Width();
  qint32 height = shot.Height();
  // Inside the band, the working picture keeps its size. Otherwise the check predicts the redraw
  // from the pasted copy in Image3 at kTekiStripWidth / d, the same rate AdjustSize uses.
  if (!analysis::WithinTekiBand(d)) {
    const double LRate = double(analysis::kTekiStripWidth) / d;
    const rtl::TBitmap& pasted = form.Image3->Picture();
    width = analysis::ScaledExtent(pasted.Width(), LRate);
    height = analysis::ScaledExtent(pasted.Height(), LRate);
  }
  if (width < analysis::kMinRecognitionWidth || height < analysis::kMinRecognitionHeight)
    RefuseShot();
}

// Measures the icon strip of the working image and redraws it from its hidden
// copy so that the strip gets the target width.
void AdjustSize(TForm1& form, TImageControl* work, TImageControl* copy, int target, bool keepBand) {
  // This scan passes true, so it marks what it finds in the working picture. That is why
  // CheckTekiShot scans only a copy.
  const qint32 d = analysis::ScanStripEdges(work->EditPicture(), work->width(), true).Width();
  // Only the opponent side passes keepBand. The ally side is always redrawn to its target width.
  if (keepBand && analysis::WithinTekiBand(d)) return;
  form.ImageSizeChange(work, copy, double(target) / d);
}

void Zoom(TForm1& form, QSlider* bar, QLabel* label, TImageControl* work, TImageControl* copy) {
  const int p = bar->value();
  // Slider value 100 gives a rate of 0.8, 50 gives 0.55 and 0 gives 0.3. Each step changes the
  // rate by 0.005.
  const double LValue = 80 - (100 - p) / 2.0;
  const double LRate = LValue / 100;
  // The label shows the slider value, not the rate.
  label->setText(QString::number(p));
  form.ImageSizeChange(work, copy, LRate);
}

}  // namespace

// --------------------------------------------------------- intake and scaling

bool TForm1::CopyImageTo(TImageControl* LImage1) {
  ShowImage(LImage1, ClipboardBitmap());
  return true;
}

void TForm1::PasteTekiImage(const QImage& image) {
  ShowImage(Image1, image);
  ShowImage(Image3, image);
  // Zoom maps this slider setting to a rate of 0.8.
  TrackBar1->setValue(100);
}

void TForm1::PasteMikataImage(const QImage& image) {
  ShowImage(Image4, image);
  ShowImage(Image5, image);
  TrackBar2->setValue(100);
}

void TForm1::Button25Click(QObject*) { PasteTekiImage(ClipboardBitmap()); }

void TForm1::Button28Click(QObject*) { PasteMikataImage(ClipboardBitmap()); }

// Only the working image is cleared. The copy in Image5 remains, so a later zoom or size
// adjustment redraws from it.
void TForm1::Button29Click(QObject*) { Image4->ClearPicture(); }

bool TForm1::ImageSizeChange(TImageControl* LImage1, TImageControl* LImage2, double LRate) {
  // If the size is refused below, the control stays empty, because it is cleared before the throw.
  LImage1->ClearPicture();
  const rtl::TBitmap& source = LImage2->Picture();
  const qint32 LWidth = analysis::ScaledExtent(source.Width(), LRate);
  const qint32 LHeight = analysis::ScaledExtent(source.Height(), LRate);
  // A strip measured a few pixels wide asks for an enormous picture: refuse it
  // instead of running out of memory.
  if (qint64(LWidth) * LHeight > kMaxScaledPixels)
    throw analysis::ERecognitionError(QStringLiteral("画像の拡大率が大きすぎるため、サイズを変更できません"));
  // The sizes are clamped at zero so that the control is never given a negative size.
  LImage1->resize(std::max(LWidth, 0), std::max(LHeight, 0));
  // The background starts white, then the whole source is stretched over the full new area.
  rtl::TBitmap bitmap(LWidth, LHeight, Qt::white);
  bitmap.StretchDraw(QRect(0, 0, LWidth, LHeight), source);
  LImage1->SetPicture(std::move(bitmap));
  return true;
}

void TForm1::TrackBar1Change(QObject*) { Zoom(*this, TrackBar1, Label3, Image1, Image3); }

void TForm1::TrackBar2Change(QObject*) { Zoom(*this, TrackBar2, Label6, Image4, Image5); }

void TForm1::Button34Click(QObject*) {
  AdjustSize(*this, Image1, Image3, analysis::kTekiStripWidth, true);
}

void TForm1::Button35Click(QObject*) {
  AdjustSize(*this, Image4, Image5, analysis::kMikataStripWidth, false);
}

// ---------------------------------------------------------------- recognition

bool TForm1::CorrelImage(qint32 LWidth, qint32 LHeight, qint32 CN, double& LCorrel,
                         QString& RCharaName) {
  // The candidates are rebuilt from the book on every call, so edits to the records take effect at
  // once.
  const std::vector<TParaCandidate> candidates = CharaCandidates(DBook);
  const analysis::TIconMatch icon =
      analysis::MatchIcon(Image1->Picture(), LWidth, LHeight, CN, analysis::TParaBook(candidates));
  ShowIconMatch(*this, icon, candidates, true);
  LCorrel = icon.Match.BestCorrel;
  RCharaName = icon.Match.BestName;
  return true;
}

void TForm1::Button26Click(QObject*) {
  // The check throws before Button34Click marks or redraws anything, so a refused screenshot stays
  // as it was pasted.
  CheckTekiShot(*this);
  Button34Click(Button34);
  // Processing pending events lets the resized picture paint before the longer recognition starts.
  QCoreApplication::processEvents();
  const std::vector<TParaCandidate> candidates = CharaCandidates(DBook);
  // The leftmost icon goes to the last slot.
  QLabel* const panels[5] = {Panel5, Panel4, Panel3, Panel2, Panel1};
  analysis::RecognizeFormation(
      Image1->EditPicture(), candidates, [&](int call, const analysis::TIconMatch& icon) {
        ShowIconMatch(*this, icon, candidates, call == 0);
        const QString t = analysis::TruncatedCorrelText(icon.Match.BestCorrel);
        // Call 0 replaces the label text, and later calls append with a wide space. The label
        // therefore lists one value per icon in recognition order.
        Label7->setText(call == 0 ? t : Label7->text() + QStringLiteral("          ") + t);
        panels[call]->setText(analysis::AcceptsCorrel(icon.Match.BestCorrel)
                                  ? icon.Match.BestName
                                  : QStringLiteral("未登録"));
      });
  Button8Click(Button8);
  Button13Click(Button13);
}

// ------------------------------------------------------ icon parameter capture

void TForm1::Button22Click(QObject*) {
  // With no character selected, the text is not stored anywhere.
  if (!DChara) return;
  // The edit text is stored without any IsTaughtPara check.
  DChara->SetTextByName(QStringLiteral("GazouPara"), Edit2->text());
}

void TForm1::Button23Click(QObject*) {
  Edit3->clear();
  Edit3->paste();
  const QStringList fields = rtl::SplitCommaStrict(Edit3->text());
  // A pasted text with fewer than ten fields is ignored, and nothing is logged.
  if (fields.size() < 10) return;
  std::vector<qint32> probe;
  probe.reserve(fields.size());
  for (const QString& field : fields) probe.push_back(rtl::StrToInt(field));
  const std::vector<TParaCandidate> candidates = CharaCandidates(DBook);
  const analysis::TParaMatch match = analysis::MatchGazouPara(probe, candidates);
  LogRejected(Memo1, candidates, match.Rejected);
  // Both the best and the second-best match are logged, so a close second can be seen.
  Memo1->appendPlainText(match.BestName + QStringLiteral("= ") + rtl::FloatToStr(match.BestCorrel) +
                         QStringLiteral(", ") + match.SecondName + QStringLiteral("= ") +
                         rtl::FloatToStr(match.SecondCorrel));
}

}  // namespace app
