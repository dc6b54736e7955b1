#include "CutDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/window/ScreenCut.h"

namespace app {

TCutView::TCutView(const QImage& picture, QSize box, QWidget* parent)
    : QWidget(parent), FPictureSize(picture.size()) {
  FScale = std::min({1.0, double(box.width()) / std::max(1, picture.width()),
                     double(box.height()) / std::max(1, picture.height())});
  const QSize shown(std::max(1, int(picture.width() * FScale)),
                    std::max(1, int(picture.height() * FScale)));
  FShown = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  setFixedSize(shown);
  setCursor(Qt::CrossCursor);
}

void TCutView::Changed() {
  update();
  if (OnSelectionChanged) OnSelectionChanged();
}

QPoint TCutView::ToPicture(QPointF viewPoint) const {
  const int x = int(std::lround(viewPoint.x() / FScale));
  const int y = int(std::lround(viewPoint.y() / FScale));
  return {std::clamp(x, 0, FPictureSize.width()), std::clamp(y, 0, FPictureSize.height())};
}

std::optional<QRect> TCutView::Selection() const {
  if (!FHasRect) return std::nullopt;
  const QRect cut =
      QRect(FStart, FEnd).normalized().adjusted(0, 0, -1, -1) & QRect(QPoint(0, 0), FPictureSize);
  if (cut.width() < kMinCutWidth || cut.height() < kMinCutHeight) return std::nullopt;
  return cut;
}

void TCutView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, FShown);
  if (!FHasRect) return;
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
  if (!FDragging || event->button() != Qt::LeftButton) return;
  FEnd = ToPicture(event->position());
  FDragging = false;
  Changed();
}

std::optional<QRect> ExecCutDialog(QWidget* parent, const QImage& picture) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("アイコンの範囲を切り取る"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* hint =
      new QLabel(QStringLiteral("画面全体のスクリーンショットです。相手編成の5つのアイコンの列を"
                                "マウスでドラッグして囲んでください。\n"
                                "同じ大きさの画像は、次から同じ範囲で自動的に切り取ります。"),
                 &dialog);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  // An upright phone screenshot shrunk to the screen's height leaves the icons
  // too small to frame: the picture fills a width and scrolls up and down.
  const QScreen* screen = parent ? parent->screen() : nullptr;
  const QSize available = screen ? screen->availableGeometry().size() : QSize(1024, 768);
  const QSize room(std::max(200, available.width() - 120), std::max(200, available.height() - 220));
  const int width = std::min(room.width(), std::max(room.height(), 720));
  auto* view = new TCutView(picture, QSize(width, 4 * room.height()), &dialog);
  auto* scroll = new QScrollArea(&dialog);
  scroll->setWidget(view);
  scroll->setAlignment(Qt::AlignCenter);
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  scroll->setFixedSize(std::min(view->width(), room.width()) + bar + 2,
                       std::min(view->height(), room.height()) + 2);
  layout->addWidget(scroll, 0, Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* cut = buttons->addButton(QStringLiteral("切り取る"), QDialogButtonBox::AcceptRole);
  QPushButton* whole =
      buttons->addButton(QStringLiteral("切り取らずに使う"), QDialogButtonBox::RejectRole);
  cut->setEnabled(false);
  cut->setDefault(true);
  whole->setAutoDefault(false);
  view->OnSelectionChanged = [view, cut] { cut->setEnabled(view->Selection().has_value()); };
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return view->Selection();
}

}  // namespace app
