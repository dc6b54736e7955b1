#pragma once
// Keeping the window on the screen: the layout has a fixed size, a laptop's
// free screen area may be smaller.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <functional>

namespace app {

// The client rectangle moved, and shrunk where it must, so that the window
// with its frame lies inside area; its position changes only as far as needed.
QRect FitClient(const QRect& client, const QMargins& frame, const QRect& area);

// The free area (without task bars) of the screen at that point, or of the
// primary screen when no screen holds the point. Tests replace the source; an
// empty function restores the real screens. Returns the previous one.
using TScreenAreaSource = std::function<QRect(QPoint)>;
TScreenAreaSource SetScreenAreaSource(TScreenAreaSource source);
QRect ScreenAreaAt(QPoint point);

}  // namespace app
