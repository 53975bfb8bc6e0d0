// How a trackbar looks and where its parts are, whatever the application's
// style: a plain sunken channel along the control and a raised thumb
// across it, with no fill on either side of the thumb, tick marks where the
// control has them, and a dotted focus mark around the control while it has
// the keyboard focus. Every part is measured from the control's own
// rectangle, so the thumb always fits inside it, at any size and scale.
//
// The channel, the thumb and the form's check boxes (which share this
// look) are outlined in a colour that stands out from the form's
// background by at least 3:1, in light and dark palettes alike.
//
// A proxy of the application's style, for QSlider and QCheckBox: the thumb
// it draws is where QSlider hit-tests and drags it. Everything else is the
// application style's.
#pragma once

#include "sharedproxystyle.h"

#include <QColor>
#include <QProxyStyle>

namespace afx {

// The least contrast of an outline against the form's background, and the
// contrast of two colours as WCAG measures it (1 to 21).
constexpr double kLeastContrast = 3.0;
double ContrastRatio(const QColor& first, const QColor& second);

class TrackbarStyle : public QProxyStyle {
public:
    // The one instance for the application's current style.
    static TrackbarStyle* Shared();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    // The check box indicator: an outlined box with a check mark.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    // Anywhere on the control but the thumb is the channel: a click there
    // moves a page.
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    friend TrackbarStyle* SharedProxyStyle<TrackbarStyle>();
    explicit TrackbarStyle(QStyle* base);
};

} // namespace afx
