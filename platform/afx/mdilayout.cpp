/*
 * Computes positions from sizes alone and touches no window. The result has one position for each
 * size, in the same order, so callers can pair them by index.
 */
#include "mdilayout.h"

#include <algorithm>
#include <numeric>

namespace {

QSize LargestOf(const std::vector<QSize>& windows)
{
    return std::accumulate(windows.begin(), windows.end(), QSize(0, 0),
                           [](QSize largest, QSize size) { return largest.expandedTo(size); });
}

bool FitsFrom(QPoint at, QSize size, QSize client)
{
    return at.x() + size.width() <= client.width() && at.y() + size.height() <= client.height();
}

} // namespace

QPoint afx::NextCascadePosition(const QPoint* previous, QSize size, QSize client, int step)
{
    if (!previous)
        return {0, 0};
    // With step 30, a 400 x 300 window and a 600 x 400 client, the places run to (90, 90). The
    // next, (120, 120), would reach 420 down, so it goes back to (0, 0).
    const QPoint next = *previous + QPoint(step, step);
    return FitsFrom(next, size, client) ? next : QPoint(0, 0);
}

std::vector<QPoint> afx::CascadePositions(const std::vector<QSize>& windows, QSize client, int step)
{
    std::vector<QPoint> positions;
    for (const QSize& size : windows)
        positions.push_back(NextCascadePosition(positions.empty() ? nullptr : &positions.back(), size, client, step));
    return positions;
}

std::vector<QPoint> afx::TilePositions(const std::vector<QSize>& windows, QSize client)
{
    if (windows.empty())
        return {};
    const QSize largest = LargestOf(windows);
    const int count = static_cast<int>(windows.size());
    // Five windows, the largest 300 x 200, in a 1000 x 500 client: 3 columns, 2 rows and cells of
    // 333 x 250, so the fifth goes to (333, 250). A zero width would divide by zero and counts as
    // all fitting.
    const int fitAcross = largest.width() > 0 ? client.width() / largest.width() : count;
    const int columns = std::clamp(fitAcross, 1, count);
    const int rows = (count + columns - 1) / columns;
    const int cellWidth = std::max(largest.width(), client.width() / columns);
    const int cellHeight = rows * largest.height() <= client.height() ? client.height() / rows : largest.height();
    std::vector<QPoint> positions;
    for (int index = 0; index < count; ++index)
        positions.emplace_back(index % columns * cellWidth, index / columns * cellHeight);
    return positions;
}

std::vector<QPoint> afx::IconPositions(const std::vector<QSize>& icons, QSize client)
{
    std::vector<QPoint> positions;
    int x = 0;
    int bottom = client.height();
    int rowHeight = 0;
    for (const QSize& icon : icons) {
        // An icon wider than the client still gets a place, at the start of a row.
        if (x > 0 && x + icon.width() > client.width()) {
            bottom -= rowHeight;
            x = 0;
            rowHeight = 0;
        }
        positions.emplace_back(x, bottom - icon.height());
        x += icon.width();
        rowHeight = std::max(rowHeight, icon.height());
    }
    return positions;
}
