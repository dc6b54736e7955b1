#include "Controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace app {

TImageControl::TImageControl(QWidget* parent) : QWidget(parent) {}

rtl::TBitmap& TImageControl::EditPicture() {
  update();
  return FPicture;
}

void TImageControl::SetPicture(rtl::TBitmap picture) {
  FPicture = std::move(picture);
  update();
}

void TImageControl::ClearPicture() { SetPicture(rtl::TBitmap()); }

void TImageControl::paintEvent(QPaintEvent*) {
  if (FPicture.Empty()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, FPicture.Image());
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick();
}

void TClickLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

}  // namespace app
