// Builds the controls of a dialog template as Qt widgets.
//
// Positions and sizes in a template are dialog units, which scale with the
// dialog's font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height. The builder
// picks the template's font (or the platform's substitute for it), measures
// its base units, and places every control at its converted rectangle, in
// resource order, which is also the tab order. Each control carries its id
// (the widget property kControlIdProperty) and reports clicks and
// notifications through ControlEvents.
#pragma once

#include "afx/resources.h"

#include <QFont>
#include <QSize>
#include <functional>

class QWidget;

namespace afx {

inline constexpr const char* kControlIdProperty = "afxControlId";

// The dialog base units of a font, in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;

    static DialogBaseUnits Of(const QFont& font);
    int ToPixelsX(int dlu) const { return (dlu * x + 2) / 4; }
    int ToPixelsY(int dlu) const { return (dlu * y + 4) / 8; }
};

// The font a template asks for, as this platform renders it.
QFont DialogFont(const DialogTemplate& dialog);

// What the built controls report to their owner.
struct ControlEvents {
    std::function<void(int id)> clicked;           // push button or check box clicked
    std::function<void(int id, UINT code)> notify; // e.g. NM_RELEASEDCAPTURE from a slider
};

// Creates the template's controls as children of `parent`, sets `parent`'s
// font, and returns the dialog's size in pixels.
QSize BuildDialogControls(QWidget* parent, const DialogTemplate& dialog, const ControlEvents& events);

// The child of `parent` with the given control id, or null.
QWidget* FindControl(const QWidget* parent, int id);

} // namespace afx
