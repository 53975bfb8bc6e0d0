// The colour most of the main window shows is the MDI area's plain
// background, and the area spans the rows and columns in which a good share
// of the pixels show it. A lone document window is then the bounding box of
// everything else drawn on the area.
// Its frame is as wide on the left, right and bottom, with the title bar on
// top (that is how an MDI window lays out its frame), so with the form's
// size known the frame's width is half the difference in widths, and the
// form lies that far in from the left edge and up from the bottom edge.
// The title bar's height follows and must make sense: a form drawn at
// another size than the one computed fails here rather than sending clicks
// astray.
#include "tests/e2e/program/form_locator.h"

#include "testkit/harness/screen_image.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

namespace {

constexpr int kMaxFrameWidth = 12;
constexpr int kMinTitleBarHeight = 10;
constexpr int kMaxTitleBarHeight = 60;
// A row or column is part of the area when at least one in this many of its
// pixels shows the area's background.
constexpr int kAreaShare = 8;

struct Box {
    int left = 0;
    int top = 0;
    int right = -1; // inclusive
    int bottom = -1;

    bool Empty() const { return right < left || bottom < top; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    void Add(int x, int y)
    {
        if (Empty()) {
            *this = {x, y, x, y};
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

std::uint32_t Key(Rgb colour)
{
    return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

Rgb MostCommonColour(const ScreenImage& image)
{
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            ++counts[Key(image.At(x, y))];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return {static_cast<std::uint8_t>(most->first >> 16), static_cast<std::uint8_t>(most->first >> 8),
            static_cast<std::uint8_t>(most->first)};
}

// The first and last index whose count reaches one in kAreaShare of `of`.
std::pair<int, int> BusySpan(const std::vector<int>& counts, int of)
{
    std::pair<int, int> span{0, -1};
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        if (counts[i] * kAreaShare < of)
            continue;
        if (span.second < span.first)
            span.first = i;
        span.second = i;
    }
    return span;
}

// The rows and columns in which a good part of the pixels have the
// background colour: a stray pixel of that colour elsewhere (in a glyph's
// edge, say) does not count.
Box BackgroundArea(const ScreenImage& window, Rgb background)
{
    std::vector<int> inRow(window.Height());
    std::vector<int> inColumn(window.Width());
    for (int y = 0; y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x)
            if (window.At(x, y) == background) {
                ++inRow[y];
                ++inColumn[x];
            }
    const auto [top, bottom] = BusySpan(inRow, window.Width());
    const auto [left, right] = BusySpan(inColumn, window.Height());
    return {left, top, right, bottom};
}

std::string Describe(const Box& box)
{
    return std::to_string(box.Width()) + "x" + std::to_string(box.Height()) + " at " + std::to_string(box.left) + "," +
           std::to_string(box.top);
}

// The form's corner within `window`, or why it cannot be found.
std::optional<Point> FindForm(const ScreenImage& window, int formWidth, int formHeight, std::string& why)
{
    const Rgb background = MostCommonColour(window);
    const Box area = BackgroundArea(window, background);
    Box drawn;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (!(window.At(x, y) == background))
                drawn.Add(x, y);
    if (drawn.Empty()) {
        why = "no document window on the area (" + Describe(area) + ")";
        return std::nullopt;
    }
    const int frameWidths = drawn.Width() - formWidth;
    const int frameWidth = frameWidths / 2;
    const int titleBarHeight = drawn.Height() - formHeight - frameWidth;
    why = "a document window of " + Describe(drawn) + " for a form of " + std::to_string(formWidth) + "x" +
          std::to_string(formHeight);
    if (frameWidths < 0 || frameWidths % 2 != 0 || frameWidth > kMaxFrameWidth || titleBarHeight < kMinTitleBarHeight ||
        titleBarHeight > kMaxTitleBarHeight)
        return std::nullopt;
    return Point{drawn.left + frameWidth, drawn.bottom + 1 - frameWidth - formHeight};
}

} // namespace

Point LocateForm(const XServer& server, WindowId mainWindow, int formWidth, int formHeight, Seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string why;
    for (;;) {
        const WindowGeometry main = GetWindowGeometry(server, mainWindow);
        if (const auto corner = FindForm(CaptureScreen(server).Crop(main), formWidth, formHeight, why))
            return main.ToScreen(*corner);
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the document window's form was not found: " + why);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

} // namespace e2e
