/*
 * Keeps windows on the screen. FitClient moves a client rectangle so that it and its frame lie
 * inside an area, and shrinks it where it is larger. PlaceFrame picks the free area that a frame
 * covers most and calls FitClient only when the frame does not fit there or its top sits above it.
 * ScreenAreaAt and ScreenAreas read the screens' available geometry, unless a function set through
 * SetScreenAreaSource answers instead. That function is the one state the three share.
 */
#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace app {

namespace {

// A function-local static, so the source exists on first use.
TScreenAreaSource& Source() {
  static TScreenAreaSource source;
  return source;
}

}  // namespace

// Example: client (0,0,800x600) with an 8-pixel frame gives outer (-8,-8,816x616). In area
// (0,0,1280x720) the left is clamp(-8,0,464)=0 and the top is clamp(-8,0,104)=0, so the result is
// client (8,8,800x600). Bounding the size to the area first keeps each clamp's upper limit at or
// above its lower one.
QRect FitClient(const QRect& client, const QMargins& frame, const QRect& area) {
  const QRect outer = client.marginsAdded(frame);
  const QSize size = outer.size().boundedTo(area.size());
  const int left = std::clamp(outer.x(), area.x(), area.x() + area.width() - size.width());
  const int top = std::clamp(outer.y(), area.y(), area.y() + area.height() - size.height());
  return QRect(QPoint(left, top), size).marginsRemoved(frame);
}

// Example: stored 100x500 with minimum 240x160 gives the layout's width and a height of 500.
QSize UsableOuterSize(QSize stored, QSize layout) {
  return QSize(stored.width() < kMinUsableOuterSize.width() ? layout.width() : stored.width(),
               stored.height() < kMinUsableOuterSize.height() ? layout.height() : stored.height());
}

QRect PlaceFrame(const QRect& outer, const std::vector<QRect>& areas) {
  if (areas.empty()) return outer;
  const QRect* area = &areas.front();
  qint64 covered = 0;
  for (const QRect& candidate : areas) {
    const QRect common = outer & candidate;
    // The product is taken in 64 bits so that large rectangles cannot overflow int. A frame that
    // touches no area gives an empty intersection with zero size.
    const qint64 size = qint64(common.width()) * common.height();
    // Only a strictly larger overlap wins, so on ties, or with no overlap at all, the earlier area
    // (the primary one first) is kept.
    if (size > covered) covered = size, area = &candidate;
  }
  const bool fits = outer.width() <= area->width() && outer.height() <= area->height();
  const bool titleInReach = covered > 0 && outer.top() >= area->top();
  if (fits && titleInReach) return outer;
  return FitClient(outer, QMargins(), *area);
}

// Swaps in the new source and hands back the old one.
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

namespace app {

std::vector<QRect> ScreenAreas() {
  // A test's source is asked once, at the origin.
  if (Source()) return {Source()(QPoint())};
  std::vector<QRect> areas;
  if (const QScreen* primary = QGuiApplication::primaryScreen())
    areas.push_back(primary->availableGeometry());
  // The primary screen is already first, so it is skipped here.
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) areas.push_back(screen->availableGeometry());
  return areas;
}

}  // namespace app
