// Whole screenshots: the row of five icons is cut out once, the rectangle is
// remembered for pictures of that size, and the window says that a cut was
// applied to the opponent's.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "analysis/TekiShot.h"
#include "app/window/Controls.h"
#include "app/window/ScreenCut.h"
#include "app/window/VeldaUnit1.h"
#include "rtl/bitmap.h"

namespace app {

namespace {

// The player's rectangle inside the picture, or nothing when too little of it is left.
std::optional<QRect> WithinPicture(const QRect& cut, const QImage& picture) {
  return ParseCut(CutText(cut & picture.rect()), picture.size());
}

// The dialog's answer as the picture's intake; nothing when it was cancelled.
std::optional<TCutIntake> Intake(const TCutChoice& choice, const QImage& picture) {
  switch (choice.Kind) {
    case TCutChoice::TKind::Cancel:
      return std::nullopt;
    case TCutChoice::TKind::Whole:
      return TCutIntake{};
    case TCutChoice::TKind::Cut:
      break;
  }
  const std::optional<QRect> cut = WithinPicture(choice.Rect, picture);
  return TCutIntake{cut, cut.has_value()};
}

}  // namespace

std::optional<TCutIntake> TForm1::CutOnIntake(const QImage& picture, TCutSide side) {
  if (picture.isNull() || !NeedsCut(picture.size())) return TCutIntake{};
  // A cut remembered for a screen of another layout would show rows without
  // icons and name nothing: the player marks the row again instead.
  if (const std::optional<QRect> remembered = RememberedCut(SettingsFile(), picture.size(), side))
    if (analysis::ShowsIconRow(rtl::TBitmap(picture.copy(*remembered))))
      return TCutIntake{remembered, false};
  return Intake(Dialogs().AskCut(this, picture), picture);
}

void TForm1::PasteTekiImage(const QImage& image) {
  const std::optional<TCutIntake> intake = CutOnIntake(image, TCutSide::Teki);
  if (!intake) return;
  ShowTekiPicture(image, intake->Cut);
  // After the picture is shown: a settings file that refuses the write is
  // reported, the cut still applies.
  if (intake->Remember) RememberCut(SettingsFile(), image.size(), *intake->Cut);
}

void TForm1::ShowTekiPicture(const QImage& whole, const std::optional<QRect>& cut) {
  // One 24-bit copy serves the cut again, the working image and the hidden one.
  FTekiWhole = rtl::TBitmap(whole).Image();
  FTekiCut = cut;
  const QImage shown = cut ? FTekiWhole.copy(*cut) : FTekiWhole;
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
  const QImage whole = FTekiWhole;
  const std::optional<TCutIntake> intake = Intake(Dialogs().AskCut(this, whole), whole);
  if (!intake) return;
  ShowTekiPicture(whole, intake->Cut);
  if (intake->Remember) RememberCut(SettingsFile(), whole.size(), *intake->Cut);
}

void TForm1::PasteUncutExecute(QObject*) {
  ShowTekiPicture(rtl::PictureFromMimeData(QGuiApplication::clipboard()->mimeData()), std::nullopt);
}

void TForm1::ButtonCutClearClick(QObject*) {
  if (!FTekiCut) return;
  // The rectangle goes; the player marks the row anew or keeps the whole picture.
  const QImage whole = FTekiWhole;
  ForgetCut(SettingsFile(), whole.size());
  const std::optional<TCutIntake> intake = Intake(Dialogs().AskCut(this, whole), whole);
  const std::optional<QRect> cut = intake ? intake->Cut : std::nullopt;
  ShowTekiPicture(whole, cut);
  if (cut) RememberCut(SettingsFile(), whole.size(), *cut);
}

}  // namespace app
