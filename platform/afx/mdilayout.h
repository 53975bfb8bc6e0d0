// Where the MDI client puts its document windows: the arrangements of the
// Window menu and the place of a new window, as positions in the client
// area. Windows keep their sizes; only their positions are computed, and
// nothing here ever asks for a bigger client.
//
// - Cascade: each window one step down and right from the one before,
//   starting at the top-left corner and starting there again whenever the
//   next window would leave the area.
// - Tile: non-overlapping cells, as many across as fit (at least one), the
//   cells spread over the area when every row fits in it; rows that do not
//   fit go on below the area, reachable by its scroll bar.
// - Icons: minimized windows side by side along the bottom, rows going up.
#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

namespace afx {

// The place of the next window of `size` after a window at `previous`, in a
// client of `client`, `step` apart; the first window goes to (0, 0).
QPoint NextCascadePosition(const QPoint* previous, QSize size, QSize client, int step);

std::vector<QPoint> CascadePositions(const std::vector<QSize>& windows, QSize client, int step);
std::vector<QPoint> TilePositions(const std::vector<QSize>& windows, QSize client);
std::vector<QPoint> IconPositions(const std::vector<QSize>& icons, QSize client);

} // namespace afx
