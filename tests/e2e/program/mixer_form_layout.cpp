/*
 * Turns the form's template into pixel rectangles once per process and answers lookups from the
 * stored result. The first call of Get measures the font, converts each item and notes the
 * vertical trackbars; later calls return the same object. The base units are stored too, so
 * distances can still be converted once the Qt application used for measuring is gone.
 */
#include "tests/e2e/program/mixer_form_layout.h"

#include "afx/styles.h"
#include "platform/afx/dialogbuilder.h"
#include "res/resource.h"
#include "res/resource_table.h"

#include <QGuiApplication>
#include <stdexcept>
#include <string>

namespace e2e {

namespace {

// Font metrics need a Qt application; one lives just long enough to
// measure, on the offscreen platform whatever display the test has.
afx::DialogBaseUnits MeasureBaseUnits(const afx::DialogTemplate& form)
{
    // QGuiApplication keeps references to argc and argv, so these locals are declared before it
    // and outlive it.
    int argc = 3;
    std::string program = "e2e-font-metrics";
    std::string platformSwitch = "-platform";
    std::string platform = "offscreen";
    char* argv[] = {program.data(), platformSwitch.data(), platform.data(), nullptr};
    const QGuiApplication application(argc, argv);
    return afx::DialogBaseUnits::Of(afx::DialogFont(form));
}

} // namespace

const MixerFormLayout& MixerFormLayout::Get()
{
    // If the lambda throws, nothing is stored and the next call measures again.
    static const MixerFormLayout layout = [] {
        const afx::DialogTemplate form = res::Dialogs().at(IDD_CORVALE_FORM);
        const afx::DialogBaseUnits units = MeasureBaseUnits(form);
        MixerFormLayout measured;
        measured.m_baseX = units.x;
        measured.m_baseY = units.y;
        measured.m_width = units.ToPixelsX(form.cx);
        measured.m_height = units.ToPixelsY(form.cy);
        for (const afx::DialogItem& item : form.items) {
            // Labels share IDC_STATIC, so it cannot serve as a key.
            if (item.id != IDC_STATIC)
                measured.m_controls[item.id] = {units.ToPixelsX(item.x), units.ToPixelsY(item.y),
                                                units.ToPixelsX(item.cx), units.ToPixelsY(item.cy)};
            // Style bits mean different things for different control kinds, so the kind is tested
            // first.
            if (item.kind == afx::DialogControl::Trackbar && (item.style & TBS_VERT))
                measured.m_verticalSliders.insert(item.id);
        }
        return measured;
    }();
    return layout;
}

const PixelRect& MixerFormLayout::Control(int id) const
{
    const auto found = m_controls.find(id);
    if (found == m_controls.end())
        throw std::out_of_range("the mixer form has no control " + std::to_string(id));
    return found->second;
}

int MixerFormLayout::ToPixelsX(int dlu) const
{
    return afx::DialogBaseUnits{m_baseX, m_baseY}.ToPixelsX(dlu);
}

int MixerFormLayout::ToPixelsY(int dlu) const
{
    return afx::DialogBaseUnits{m_baseX, m_baseY}.ToPixelsY(dlu);
}

} // namespace e2e
