#include "Controls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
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

namespace {
// The first local file of a drag, or the empty text.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return QString();
}
}  // namespace

void TImageControl::SetOnFileDropped(std::function<void(const QString&)> handler) {
  FOnFileDropped = std::move(handler);
  setAcceptDrops(static_cast<bool>(FOnFileDropped));
}

void TImageControl::dragEnterEvent(QDragEnterEvent* event) {
  if (FOnFileDropped && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TImageControl::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (!FOnFileDropped || file.isEmpty()) return;
  event->acceptProposedAction();
  FOnFileDropped(file);
}

void TClickLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

}  // namespace app
