// How a trackbar looks and where its parts are, whatever the application's
// style: a plain sunken channel along the control and a raised thumb
// across it, with no fill on either side of the thumb, tick marks where the
// control has them, and a dotted focus mark around the control while it has
// the keyboard focus. Every part is measured from the control's own
// rectangle, so the thumb always fits inside it, at any size and scale.
//
// A proxy of the application's style, for QSlider: the thumb it draws is
// where QSlider hit-tests and drags it. Everything other than sliders is
// the application style's.
#pragma once

#include <QProxyStyle>

namespace afx {

class TrackbarStyle : public QProxyStyle {
public:
    // The one instance for the application's current style.
    static TrackbarStyle* Shared();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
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
    explicit TrackbarStyle(QStyle* base);
};

} // namespace afx
