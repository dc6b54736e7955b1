#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace app {

namespace {

TScreenAreaSource& Source() {
  static TScreenAreaSource source;
  return source;
}

}  // namespace

QRect FitClient(const QRect& client, const QMargins& frame, const QRect& area) {
  const QRect outer = client.marginsAdded(frame);
  const QSize size = outer.size().boundedTo(area.size());
  const int left = std::clamp(outer.x(), area.x(), area.x() + area.width() - size.width());
  const int top = std::clamp(outer.y(), area.y(), area.y() + area.height() - size.height());
  return QRect(QPoint(left, top), size).marginsRemoved(frame);
}

TScreenAreaSource SetScreenAreaSource(TScreenAreaSource source) {
  TScreenAreaSource previous = std::move(Source());
  Source() = std::move(source);
  return previous;
}

QRect ScreenAreaAt(QPoint point) {
  if (Source()) return Source()(point);
  const QScreen* screen = QGuiApplication::screenAt(point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace app
