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
#include "analysis/IconFeatures.h"
#include "analysis/Recognition.h"
#include "analysis/TekiShot.h"
#include "app/window/Controls.h"
#include "app/window/VeldaUnit1.h"
#include "records/Book.h"
#include "rtl/commasplit.h"
#include "rtl/floatformat.h"
#include "rtl/intconv.h"

namespace app {

namespace {

// A coefficient as the user reads it: with the user's decimal separator.
QString ShownFloat(long double value) {
  return rtl::FloatToStr(value, rtl::UserDecimalSeparator());
}

// The clipboard's picture, refused above the cap before it replaces anything.
QImage ClipboardBitmap() {
  return rtl::PictureFromMimeData(QGuiApplication::clipboard()->mimeData());
}

QString NotGazouParaMessage() {
  return QStringLiteral(
             "パラメーターとして保存できるのは、アイコンから取り込んだ %1 個の整数を"
             "カンマで区切ったテキストだけです（例: 120,98,…）。保存しませんでした")
      .arg(analysis::kFeatureCount);
}

void LogRejected(TMemo* memo, const analysis::TParaBook& book, const std::vector<int>& rejected) {
  for (const int index : rejected)
    memo->AppendLine(analysis::RejectedParaMessage(book.Entries()[index].CharaName));
}

// Shows the cut square in the icon image and logs the best match.
void ShowIconMatch(TForm1& form, const analysis::TIconMatch& icon, const analysis::TParaBook& book,
                   bool logRejected) {
  form.Image2->ClearPicture();
  form.Image2->resize(icon.Square.Width(), icon.Square.Height());
  form.Image2->SetPicture(icon.Square);
  if (logRejected) LogRejected(form.Memo1, book, icon.Match.Rejected);
  form.Memo1->AppendLine(icon.Match.BestName + QStringLiteral("= ") +
                         ShownFloat(icon.Match.BestCorrel));
}

// The opponent pair (Image1 working, Image3 the pasted copy) as the shared
// refusal, size adjustment and recognition see it.
class TTekiControls final : public analysis::TTekiImages {
 public:
  explicit TTekiControls(TForm1& form) : FForm(form) {}
  const rtl::TBitmap& Picture() const override { return FForm.Image1->Picture(); }
  rtl::TBitmap& EditPicture() override { return FForm.Image1->EditPicture(); }
  qint32 ControlWidth() const override { return FForm.Image1->width(); }
  const rtl::TBitmap& PastedCopy() const override { return FForm.Image3->Picture(); }
  void Redraw(double LRate) override { FForm.ImageSizeChange(FForm.Image1, FForm.Image3, LRate); }
  // Lets the window repaint the adjusted screenshot.
  void Adjusted() override { QCoreApplication::processEvents(); }

 private:
  TForm1& FForm;
};

// Shown beside the slots, not in a box: the names and the search stand, and
// the player sees at once why they are "未登録".
void ShowNoIconRowHint(TForm1& form, bool shown) {
  form.LabelNoIconRow->setText(
      shown ? analysis::NoIconRowMessage() +
                  QStringLiteral("。右クリック→「アイコンの範囲を切り取る…」で列を囲んでください")
            : QString());
  form.LabelNoIconRow->setToolTip(
      shown ? QStringLiteral("画面全体のスクリーンショットなら、相手編成の画像を右クリックして"
                             "「アイコンの範囲を切り取る…」を選び、5つのアイコンの列を囲んでから"
                             "もう一度「攻め編成 検索」を押してください")
            : QString());
  form.LabelNoIconRow->setVisible(shown);
}

// Measures the icon strip of the attack screenshot and redraws it from its
// hidden copy so that the strip gets the target width. A stored screenshot that
// a search shows is redrawn from itself: the hidden copy holds another one, or
// nothing, and recording would store that in its place.
void AdjustMikataSize(TForm1& form) {
  TImageControl* const work = form.Image4;
  const bool stored = form.ShowsStoredScreenshot();
  const qint32 d = analysis::ScanStripEdges(work->EditPicture(), work->width(), true).Width();
  const double LRate = analysis::StripRate(analysis::kMikataStripWidth, d);
  if (stored)
    form.RedrawStoredScreenshot(LRate);
  else
    form.ImageSizeChange(work, form.Image5, LRate);
}

void Zoom(TForm1& form, QSlider* bar, QLabel* label, TImageControl* work, TImageControl* copy) {
  const int p = bar->value();
  const double LValue = 80 - (100 - p) / 2.0;
  const double LRate = LValue / 100;
  label->setText(QString::number(p));
  form.ImageSizeChange(work, copy, LRate);
}

}  // namespace

// --------------------------------------------------------- intake and scaling

bool TForm1::CopyImageTo(TImageControl* LImage1) {
  LImage1->ShowImage(ClipboardBitmap());
  return true;
}

void TForm1::PasteMikataImage(const QImage& image) {
  // A whole phone screenshot is cut as the opponent's is, so that a record
  // does not store the whole screen.
  const std::optional<TCutIntake> intake = CutOnIntake(image, TCutSide::Mikata);
  if (!intake) return;
  // One 24-bit copy serves the working image and the hidden one.
  const QImage shown = rtl::TBitmap(intake->Cut ? image.copy(*intake->Cut) : image).Image();
  Image4->ShowImage(shown);
  Image5->ShowImage(shown);
  TrackBar2->setValue(100);
  if (intake->Remember) RememberCut(SettingsFile(), image.size(), *intake->Cut, TCutSide::Mikata);
}

void TForm1::Button25Click(QObject*) { PasteTekiImage(ClipboardBitmap()); }

void TForm1::Button28Click(QObject*) { PasteMikataImage(ClipboardBitmap()); }

void TForm1::Button29Click(QObject*) { Image4->ClearPicture(); }

bool TForm1::ImageSizeChange(TImageControl* LImage1, TImageControl* LImage2, double LRate) {
  return ImageSizeChange(LImage1, LImage2->Picture(), LRate);
}

bool TForm1::ImageSizeChange(TImageControl* LImage1, const rtl::TBitmap& source, double LRate) {
  LImage1->ClearPicture();
  analysis::TScaledPicture scaled = analysis::ScaledPicture(source, LRate);
  LImage1->resize(std::max(scaled.LWidth, 0), std::max(scaled.LHeight, 0));
  LImage1->SetPicture(std::move(scaled.Picture));
  return true;
}

void TForm1::TrackBar1Change(QObject*) { Zoom(*this, TrackBar1, Label3, Image1, Image3); }

void TForm1::TrackBar2Change(QObject*) { Zoom(*this, TrackBar2, Label6, Image4, Image5); }

void TForm1::Button34Click(QObject*) {
  TTekiControls images(*this);
  analysis::AdjustTekiShot(images);
}

void TForm1::Button35Click(QObject*) { AdjustMikataSize(*this); }

// ---------------------------------------------------------------- recognition

bool TForm1::CorrelImage(qint32 LWidth, qint32 LHeight, qint32 CN, double& LCorrel,
                         QString& RCharaName) {
  const analysis::TParaBook& book = FParaCache.Refresh(DBook);
  const analysis::TIconMatch icon =
      analysis::MatchIcon(Image1->Picture(), LWidth, LHeight, CN, book);
  ShowIconMatch(*this, icon, book, true);
  LCorrel = icon.Match.BestCorrel;
  RCharaName = icon.Match.BestName;
  return true;
}

void TForm1::Button26Click(QObject*) {
  TTekiControls images(*this);
  const bool edgesFound = analysis::PrepareTekiShot(images);
  const analysis::TParaBook& book = FParaCache.Refresh(DBook);
  // The leftmost icon goes to the last slot.
  QLabel* const panels[5] = {Panel5, Panel4, Panel3, Panel2, Panel1};
  SlotParams = {};
  SlotIcons = {};
  QStringList rejected;
  const analysis::TFormationMatch formation = analysis::RecognizeFormation(
      Image1->EditPicture(), book, [&](int call, const analysis::TIconMatch& icon) {
        if (call == 0)
          for (const int index : icon.Match.Rejected) rejected << book.Entries()[index].CharaName;
        SlotParams[4 - call] = analysis::FormatGazouPara(icon.Features);
        SlotIcons[4 - call] = icon.Square;
        ShowIconMatch(*this, icon, book, call == 0);
        const QString t =
            analysis::TruncatedCorrelText(icon.Match.BestCorrel, rtl::UserDecimalSeparator());
        Label7->setText(call == 0 ? t : Label7->text() + QStringLiteral("          ") + t);
        panels[call]->setText(analysis::SlotCaption(icon.Match));
      });
  ShowNoIconRowHint(*this, !edgesFound || formation.NoIconRow);
  Button8Click(Button8);
  Button13Click(Button13);
  TellRejectedParas(rejected);
}

void TForm1::TellRejectedParas(const QStringList& CharaNames) {
  if (ManagementMode() || CharaNames.isEmpty() || FRejectedParaTold) return;
  FRejectedParaTold = true;
  Dialogs().ShowMessage(this, analysis::RejectedParaNotice(CharaNames));
}

// ------------------------------------------------------ icon parameter capture

void TForm1::Button22Click(QObject*) {
  if (!DChara) return;
  // Edit2 also shows the battle count: only a parameter text may be stored, or
  // the character would drop out of every recognition.
  std::vector<qint32> values;
  const QString text = Edit2->text();
  if (!analysis::ParseGazouPara(text, values) || values.size() != analysis::kFeatureCount) {
    Dialogs().ShowMessage(this, NotGazouParaMessage());
    return;
  }
  DChara->SetTextByName(QStringLiteral("GazouPara"), text);
}

void TForm1::Button23Click(QObject*) {
  Edit3->clear();
  Edit3->Paste();
  const QStringList fields = rtl::SplitCommaStrict(Edit3->text());
  if (fields.size() < 10) return;
  std::vector<qint32> probe;
  probe.reserve(fields.size());
  for (const QString& field : fields) probe.push_back(rtl::StrToInt(field));
  const analysis::TParaBook& book = FParaCache.Refresh(DBook);
  const analysis::TParaMatch match = book.Match(probe);
  LogRejected(Memo1, book, match.Rejected);
  Memo1->AppendLine(match.BestName + QStringLiteral("= ") + ShownFloat(match.BestCorrel) +
                    QStringLiteral(", ") + match.SecondName + QStringLiteral("= ") +
                    ShownFloat(match.SecondCorrel));
}

}  // namespace app
