// Whole screenshots for the opponent: the row of five icons is cut out once,
// the rectangle is remembered for pictures of that size, and the window says
// that a cut was applied.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/window/Controls.h"
#include "app/window/ScreenCut.h"
#include "app/window/VeldaUnit1.h"

namespace app {

namespace {

QString IniFile(const QString& FIniFileName) { return FIniFileName + QStringLiteral(".ini"); }

// The user's rectangle inside the picture, or nothing when too little of it is left.
std::optional<QRect> WithinPicture(const std::optional<QRect>& cut, const QImage& picture) {
  if (!cut) return std::nullopt;
  return ParseCut(CutText(*cut & picture.rect()), picture.size());
}

}  // namespace

void TForm1::PasteTekiImage(const QImage& image) {
  if (image.isNull() || !NeedsCut(image.size())) {
    ShowTekiPicture(image, std::nullopt);
    return;
  }
  const QString ini = IniFile(FIniFileName);
  if (const std::optional<QRect> remembered = RememberedCut(ini, image.size())) {
    ShowTekiPicture(image, remembered);
    return;
  }
  const std::optional<QRect> cut = WithinPicture(Dialogs().AskCut(this, image), image);
  ShowTekiPicture(image, cut);
  // After the picture is shown: a settings file that refuses the write is
  // reported, the cut still applies.
  if (cut) RememberCut(ini, image.size(), *cut);
}

void TForm1::ShowTekiPicture(const QImage& whole, const std::optional<QRect>& cut) {
  FTekiWhole = whole;
  FTekiCut = cut;
  const QImage shown = cut ? whole.copy(*cut) : whole;
  Image1->ShowImage(shown);
  Image3->ShowImage(shown);
  TrackBar1->setValue(100);
  LabelCut->setText(cut ? CutLabelText(whole.size()) : QString());
  LabelCut->setToolTip(cut ? CutToolTip(*cut) : QString());
  LabelCut->setVisible(cut.has_value());
  ButtonCutClear->setVisible(cut.has_value());
}

void TForm1::CutAgainExecute(QObject*) {
  if (FTekiWhole.isNull()) {
    Dialogs().ShowMessage(
        this, QStringLiteral("切り取る画像がありません。先に相手編成の画像を貼り付けてください"));
    return;
  }
  const std::optional<QRect> cut = WithinPicture(Dialogs().AskCut(this, FTekiWhole), FTekiWhole);
  if (!cut) return;
  const QImage whole = FTekiWhole;
  ShowTekiPicture(whole, cut);
  RememberCut(IniFile(FIniFileName), whole.size(), *cut);
}

void TForm1::PasteUncutExecute(QObject*) {
  ShowTekiPicture(QGuiApplication::clipboard()->image(), std::nullopt);
}

void TForm1::ButtonCutClearClick(QObject*) {
  if (!FTekiCut) return;
  const QImage whole = FTekiWhole;
  ShowTekiPicture(whole, std::nullopt);
  ForgetCut(IniFile(FIniFileName), whole.size());
}

}  // namespace app
