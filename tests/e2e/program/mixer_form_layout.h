// Where the mixer form's controls are drawn, in pixels from the form's
// top-left corner: the program's own form template (dialog units) with the
// base units of the font the program draws the form in, converted as the
// framework converts them. Nothing here is a pixel constant. The font is
// measured in this process rather than in the program; finding the form on
// the screen (form_locator.h) checks that the program drew it at the size
// computed here.
#pragma once

#include "testkit/harness/x_windows.h"

#include <map>
#include <set>

namespace e2e {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point Center() const { return {x + width / 2, y + height / 2}; }
};

class MixerFormLayout {
public:
    // The layout as the program computes it; the font is measured once, on
    // Qt's offscreen platform in this process.
    static const MixerFormLayout& Get();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The control with `id` (IDC_...); throws for an id the form lacks.
    const PixelRect& Control(int id) const;
    // Whether the control is a slider standing upright (its minimum at the
    // top), as against one lying left to right.
    bool IsVerticalSlider(int id) const { return m_verticalSliders.contains(id); }
    // Pixels of `dlu` horizontal or vertical dialog units.
    int ToPixelsX(int dlu) const;
    int ToPixelsY(int dlu) const;

private:
    MixerFormLayout() = default;

    int m_baseX = 0;
    int m_baseY = 0;
    int m_width = 0;
    int m_height = 0;
    std::map<int, PixelRect> m_controls;
    std::set<int> m_verticalSliders;
};

} // namespace e2e
