/*
 * Shows a whole screenshot scaled down to fit the parent screen's free area, lets the player drag
 * a rectangle on it in the picture's own pixels, and reports the answer as cut, whole picture or
 * cancel. TCutView keeps the picture, the fit scale, the current scale and the two dragged
 * corners; its mouse handlers move the corners and call Changed, which repaints and fires
 * OnSelectionChanged, which the dialog uses to enable its cut button. Zooming, by Ctrl and the
 * wheel or by the +/− keys, always goes through SetScale, which fires OnScaleChanged so that the
 * dialog can switch its scroll bars. ExecCutDialog sizes the dialog to the screen, runs it modally
 * and only then reads Choice.
 */
#include "CutDialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/window/ScreenCut.h"

namespace app {

namespace {

// Room kept for the dialog's own frame: a usual title bar and border.
const QSize kFrameRoom(16, 40);
// The hint wraps into a few lines at this width; a narrower picture leaves
// the dialog this wide.
constexpr int kHintWidth = 520;
// Each zoom step multiplies or divides the scale by this, so from a fit of 0.5 one step in gives
// 0.625 and one step out stays clamped at 0.5.
constexpr double kZoomStep = 1.25;

// Truncates, but keeps at least one pixel each way so that a tiny scale never gives an empty
// image; 1920x1080 at 0.3 gives 576x324.
QSize ScaledSize(QSize picture, double scale) {
  return {std::max(1, int(picture.width() * scale)), std::max(1, int(picture.height() * scale))};
}

}  // namespace

TCutView::TCutView(const QImage& picture, QSize box, QWidget* parent)
    : QWidget(parent), FPicture(picture) {
  // The smaller of the two ratios, never above 1, so that a small picture is not enlarged;
  // 1920x1080 in a 960x700 box gives min(1, 0.5, 0.648) = 0.5. The max(1, …) keeps an empty
  // picture from dividing by zero.
  FFitScale = std::min({1.0, double(box.width()) / std::max(1, picture.width()),
                        double(box.height()) / std::max(1, picture.height())});
  SetScale(FFitScale);
  setCursor(Qt::CrossCursor);
}

void TCutView::SetScale(double scale) {
  // The clamp is valid because the fit scale is never above 1.
  FScale = std::clamp(scale, FFitScale, 1.0);
  const QSize shown = ScaledSize(FPicture.size(), FScale);
  // At scale 1 the picture itself is shown, without a scaled copy.
  FShown = shown == FPicture.size()
               ? FPicture
               : FPicture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A fixed size equal to the shown picture is what lets the scroll area scroll over it once
  // zoomed in.
  setFixedSize(shown);
  update();
  if (OnScaleChanged) OnScaleChanged();
}

void TCutView::Changed() {
  update();
  if (OnSelectionChanged) OnSelectionChanged();
}

QPoint TCutView::ToPicture(QPointF viewPoint) const {
  // View coordinates are divided by the scale and rounded; at scale 0.5, x = 100.4 gives 200.8 and
  // then 201.
  const int x = int(std::lround(viewPoint.x() / FScale));
  const int y = int(std::lround(viewPoint.y() / FScale));
  // The clamp allows the width and height themselves, one past the last pixel, so that a drag can
  // reach the far edge; Selection makes that corner exclusive.
  return {std::clamp(x, 0, FPicture.width()), std::clamp(y, 0, FPicture.height())};
}

std::optional<QRect> TCutView::Selection() const {
  if (!FHasRect) return std::nullopt;
  // Two points make a rectangle that includes both corners, so the -1 makes the end corner
  // exclusive: a drag from (10,20) to (110,70) gives a 100x50 cut. normalized handles drags up or
  // left, and the intersection clips to the picture.
  const QRect cut = QRect(FStart, FEnd).normalized().adjusted(0, 0, -1, -1) &
                    QRect(QPoint(0, 0), FPicture.size());
  // A rectangle that is too small counts as no selection, which keeps the cut button disabled.
  if (cut.width() < kMinCutWidth || cut.height() < kMinCutHeight) return std::nullopt;
  return cut;
}

void TCutView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, FShown);
  if (!FHasRect) return;
  // The corners are kept in picture pixels and scaled back to view coordinates for painting.
  const QRectF shown(QPointF(FStart) * FScale, QPointF(FEnd) * FScale);
  // Dims what the cut leaves out, so that the kept part stands out.
  QPainterPath outside;
  outside.addRect(rect());
  QPainterPath kept;
  kept.addRect(shown.normalized());
  painter.fillPath(outside.subtracted(kept), QColor(0, 0, 0, 110));
  painter.setPen(QPen(QColor(255, 64, 0), 2));
  painter.drawRect(shown.normalized());
}

void TCutView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A new press starts a fresh rectangle from one point, replacing any earlier one.
  FStart = FEnd = ToPicture(event->position());
  FDragging = FHasRect = true;
  Changed();
}

void TCutView::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragging) return;
  FEnd = ToPicture(event->position());
  Changed();
}

void TCutView::mouseReleaseEvent(QMouseEvent* event) {
  // Releases of other buttons, or releases without a drag, leave the rectangle as it is.
  if (!FDragging || event->button() != Qt::LeftButton) return;
  FEnd = ToPicture(event->position());
  FDragging = false;
  Changed();
}

void TCutView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
    // Ignored wheel events pass on to the parent scroll area.
    event->ignore();  // the scroll area scrolls
    return;
  }
  // Turning the wheel away from the user zooms in.
  SetScale(event->angleDelta().y() > 0 ? FScale * kZoomStep : FScale / kZoomStep);
  event->accept();
}

TCutDialog::TCutDialog(QWidget* parent, const QImage& picture, const QRect& area)
    : QDialog(parent) {
  setObjectName(QStringLiteral("CutDialog"));
  setWindowTitle(QStringLiteral("アイコンの範囲を切り取る"));
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(
      QStringLiteral("画面全体のスクリーンショットです。相手編成の5つのアイコンの列を"
                     "マウスでドラッグして囲んでください（Ctrl+ホイールまたは +/− で拡大・縮小）。"
                     "同じ大きさの画像は、次から同じ範囲で自動的に切り取ります。"),
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  FScroll = new QScrollArea(this);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setAlignment(Qt::AlignCenter);
  layout->addWidget(FScroll, 0, Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(this);
  FCut = buttons->addButton(QStringLiteral("切り取る"), QDialogButtonBox::AcceptRole);
  FWhole = buttons->addButton(QStringLiteral("切り取らずに使う"), QDialogButtonBox::ActionRole);
  FCancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  FCut->setObjectName(QStringLiteral("CutButton"));
  FWhole->setObjectName(QStringLiteral("WholeButton"));
  FCancel->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(buttons);

  // The whole picture in view at first: what the frame, the margins, the hint
  // and the buttons leave of the screen's free area.
  ensurePolished();  // the hint's lines are measured in the dialog's font
  const QMargins margins = layout->contentsMargins();
  // At least 200 pixels wide, however small the area.
  const int width =
      std::max(200, area.width() - kFrameRoom.width() - margins.left() - margins.right());
  // The hint is never wider than the picture box, and never wider than kHintWidth.
  const int hintWidth = std::min(kHintWidth, width);
  // A hint of fixed size: a dialog whose height follows a wrapping label is
  // not kept at its layout's minimum, and the buttons would cover the picture.
  hint->setFixedSize(hintWidth, hint->heightForWidth(hintWidth));
  QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
  hint->setSizePolicy(fixed);
  // The two spacings are the gaps between the hint, the scroll area and the buttons; at least 150
  // pixels high.
  const int height =
      std::max(150, area.height() - kFrameRoom.height() - margins.top() - margins.bottom() -
                        2 * layout->spacing() - hint->height() - buttons->sizeHint().height());
  FView = new TCutView(picture, QSize(width, height));
  FScroll->setWidget(FView);
  // Fixed at the fitted size, so zooming in scrolls inside the area instead of growing the dialog.
  FScroll->setFixedSize(FView->size());
  // At the fit the whole picture is in view: no scroll bar takes room from it.
  FView->OnScaleChanged = [this] {
    const Qt::ScrollBarPolicy bars =
        FView->Scale() > FView->FitScale() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    FScroll->setHorizontalScrollBarPolicy(bars);
    FScroll->setVerticalScrollBarPolicy(bars);
  };
  // Called once by hand because the view's constructor set its scale before this callback existed.
  FView->OnScaleChanged();

  FCut->setEnabled(false);
  // Only the cut button is a default button, because the other two are not auto-default.
  FCut->setDefault(true);
  FWhole->setAutoDefault(false);
  FCancel->setAutoDefault(false);
  FView->OnSelectionChanged = [this] { FCut->setEnabled(FView->Selection().has_value()); };
  connect(FCut, &QPushButton::clicked, this, [this] {
    FWholeChosen = false;
    accept();
  });
  connect(FWhole, &QPushButton::clicked, this, [this] {
    FWholeChosen = true;
    accept();
  });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCutChoice TCutDialog::Choice() const {
  // Anything but an accept, such as Esc, the close button or キャンセル, is a cancel.
  if (result() != QDialog::Accepted) return TCutChoice::Cancel();
  if (FWholeChosen) return TCutChoice::Whole();
  const std::optional<QRect> cut = FView->Selection();
  // An accept without a selection is treated as a cancel.
  return cut ? TCutChoice::CutTo(*cut) : TCutChoice::Cancel();
}

void TCutDialog::keyPressEvent(QKeyEvent* event) {
  // Every other key goes to QDialog, so Esc still rejects.
  if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus) {
    FView->SetScale(event->key() == Qt::Key_Plus ? FView->Scale() * kZoomStep
                                                 : FView->Scale() / kZoomStep);
    return;
  }
  QDialog::keyPressEvent(event);
}

TCutChoice ExecCutDialog(QWidget* parent, const QImage& picture) {
  const QScreen* screen = parent ? parent->screen() : nullptr;
  // Without a parent screen, a 1024x768 area is assumed.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  TCutDialog dialog(parent, picture, area);
  dialog.exec();
  return dialog.Choice();
}

}  // namespace app
