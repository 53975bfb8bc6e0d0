/*
 * Reaches through a view's control to the Qt widget behind it, so that tests can send it real
 * input events.
 */
#include "tests/docview/mixer_fixtures.h"

#include "docview/corvale_view.h"

#include <QAbstractButton>
#include <QSlider>

namespace docviewtest {

std::string WriteTone(const std::string& name, double seconds)
{
    return testsupport::WriteScratchTone(name, kToneHz, seconds);
}

// nID must name a slider control.
QSlider& Slider(const CCorvaleView& view, int nID)
{
    return *qobject_cast<QSlider*>(view.GetDlgItem(nID)->GetWidget());
}

QAbstractButton& Button(const CCorvaleView& view, int nID)
{
    return *qobject_cast<QAbstractButton*>(view.GetDlgItem(nID)->GetWidget());
}

} // namespace docviewtest
