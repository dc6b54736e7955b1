#pragma once
// Keeping the window on the screen: the layout has a fixed size, a laptop's
// free screen area may be smaller.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

namespace app {

// The client rectangle moved, and shrunk where it must, so that the window
// with its frame lies inside area; its position changes only as far as needed.
QRect FitClient(const QRect& client, const QMargins& frame, const QRect& area);

// The smallest outer size, frame included, that a window of the layout can be
// used at: its title bar, a few buttons and the scroll bars.
inline constexpr QSize kMinUsableOuterSize(240, 160);

// The stored outer size, each side below the usable minimum replaced by the
// layout's own.
QSize UsableOuterSize(QSize stored, QSize layout);

// Where a window's frame goes among the screens' free areas (the primary
// screen's first): where it stands, as the settings placed it, while its title
// bar is in reach. Only when the frame's top is above the free area of its
// screen (the one it covers most), or the frame covers no free area at all, is
// it moved into that area (the primary one when it covers none); a frame
// larger than the area is shrunk to it and moved inside, so that the layout
// scrolls.
QRect PlaceFrame(const QRect& outer, const std::vector<QRect>& areas);

// The free area (without task bars) of the screen at that point, or of the
// primary screen when no screen holds the point. Tests replace the source; an
// empty function restores the real screens. Returns the previous one.
using TScreenAreaSource = std::function<QRect(QPoint)>;
TScreenAreaSource SetScreenAreaSource(TScreenAreaSource source);
QRect ScreenAreaAt(QPoint point);
// The free areas of every screen, the primary one first; with a test's source,
// its one area.
std::vector<QRect> ScreenAreas();

}  // namespace app
