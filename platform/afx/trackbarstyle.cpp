/*
 * Lays out, paints and hit-tests a slider, paints the check box indicator, and hands other
 * controls to the base style. Measure is the one source of slider geometry: painting,
 * subControlRect, hitTestComplexControl and pixelMetric each call it afresh with the style option,
 * so what the user sees and what the mouse meets agree. No layout is stored between calls. Outline
 * colours are chosen from the palette by their contrast with the window background.
 */
#include "trackbarstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <qdrawutil.h>

namespace afx {

namespace {

// Room kept free around the parts for the focus mark, and for the tick
// marks on each side that has them; the channel's thickness.
constexpr int kFocusMargin = 2;
constexpr int kTickRoom = 3;
constexpr int kChannelThickness = 4;

// The slider's layout in the option's coordinates; channel is what gets painted, travel what the
// mouse is mapped in.
struct Parts {
    QRect travel; // where the thumb moves: the groove QSlider maps the mouse in
    QRect thumb;
    QRect channel;
    bool horizontal = true;
};

// Along and across the control, as a rectangle for either orientation.
QRect Oriented(bool horizontal, int along, int across, int length, int thickness)
{
    return horizontal ? QRect(along, across, length, thickness) : QRect(across, along, thickness, length);
}

// Works along and across the slider, so one calculation serves both orientations. Take a
// horizontal slider 100 by 26 at the origin, ticks below, range 0 to 100, at 50: travel is 96 by
// 19 from (2, 2), the thumb 10 long at x 45, the channel 86 by 4 from (7, 9).
Parts Measure(const QStyleOptionSlider& slider)
{
    Parts parts;
    parts.horizontal = slider.orientation == Qt::Horizontal;
    const QRect inner = slider.rect.adjusted(kFocusMargin, kFocusMargin, -kFocusMargin, -kFocusMargin);
    // In Qt the flag for above also means left and the one for below also means right, so a
    // vertical slider needs no case of its own.
    const bool ticksAbove = slider.tickPosition & QSlider::TicksAbove;
    const bool ticksBelow = slider.tickPosition & QSlider::TicksBelow;
    const int alongStart = parts.horizontal ? inner.left() : inner.top();
    const int length = std::max(1, parts.horizontal ? inner.width() : inner.height());
    int acrossStart = parts.horizontal ? inner.top() : inner.left();
    int thickness = parts.horizontal ? inner.height() : inner.width();
    // Tick room is taken only from a thickness above 6, so at least 4 pixels remain for the thumb.
    if (ticksAbove && thickness > 2 * kTickRoom) {
        acrossStart += kTickRoom;
        thickness -= kTickRoom;
    }
    if (ticksBelow && thickness > 2 * kTickRoom)
        thickness -= kTickRoom;
    thickness = std::max(1, thickness);

    // About half as long as it is thick, but at least 3 pixels. The upper bound is raised to 3
    // too, because std::clamp needs its bounds in order even in a tiny control.
    const int thumbLength = std::clamp(thickness / 2 + 1, 3, std::max(3, length));
    parts.travel = Oriented(parts.horizontal, alongStart, acrossStart, length, thickness);
    // The thumb's start can move over the length less the thumb: 96 - 10 = 86, so position 50 of
    // 100 gives 43. With upsideDown it counts from the other end.
    const int offset = QStyle::sliderPositionFromValue(slider.minimum, slider.maximum, slider.sliderPosition,
                                                       std::max(0, length - thumbLength), slider.upsideDown);
    parts.thumb = Oriented(parts.horizontal, alongStart + offset, acrossStart, thumbLength, thickness);
    const int channelThickness = std::min(kChannelThickness, thickness);
    // Runs from the thumb's middle at one end of its travel to its middle at the other.
    parts.channel =
        Oriented(parts.horizontal, alongStart + thumbLength / 2, acrossStart + (thickness - channelThickness) / 2,
                 std::max(1, length - thumbLength), channelThickness);
    return parts;
}

void DrawTicks(QPainter& painter, const QStyleOptionSlider& slider, const Parts& parts)
{
    if (slider.tickPosition == QSlider::NoTicks || slider.maximum <= slider.minimum)
        return;
    // Without a tick interval the page step serves; the floor of 1 keeps the loop below moving.
    const int interval = slider.tickInterval > 0 ? slider.tickInterval : std::max(1, slider.pageStep);
    const int thumbLength = parts.horizontal ? parts.thumb.width() : parts.thumb.height();
    const int travel = (parts.horizontal ? parts.travel.width() : parts.travel.height()) - thumbLength;
    // Half a thumb in, so that a tick lines up with the middle of the thumb at that value. In
    // Measure's example, ticks for 0 and 100 fall on x 7 and x 93.
    const int start = (parts.horizontal ? parts.travel.left() : parts.travel.top()) + thumbLength / 2;
    painter.setPen(slider.palette.color(QPalette::WindowText));
    // Counted in 64 bits, since adding the interval near the top of the int range would overflow
    // an int.
    for (qint64 value = slider.minimum; value <= slider.maximum; value += interval) {
        const int at = start + QStyle::sliderPositionFromValue(slider.minimum, slider.maximum, static_cast<int>(value),
                                                               std::max(0, travel), slider.upsideDown);
        const int before = (parts.horizontal ? parts.travel.top() : parts.travel.left()) - 1;
        const int after = (parts.horizontal ? parts.travel.bottom() : parts.travel.right()) + 1;
        // A tick is two pixels long and starts right beside the travel area, which leaves the
        // third pixel of kTickRoom empty.
        if (slider.tickPosition & QSlider::TicksAbove)
            painter.drawLine(Oriented(parts.horizontal, at, before - kTickRoom + 2, 1, kTickRoom - 1).topLeft(),
                             Oriented(parts.horizontal, at, before, 1, 1).topLeft());
        if (slider.tickPosition & QSlider::TicksBelow)
            painter.drawLine(Oriented(parts.horizontal, at, after, 1, 1).topLeft(),
                             Oriented(parts.horizontal, at, after + kTickRoom - 2, 1, 1).topLeft());
    }
}

// WCAG's relative luminance of a colour, and the contrast of two.
double Luminance(const QColor& color)
{
    // Undoes the sRGB curve, because luminance is a weighted sum of linear light; white comes out
    // as 1 and black as 0.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The outline of the channel, the thumb and the check box: the palette's
// own shadow where it stands out from the form's background by 3:1, else
// its darker shade, else the text colour (a dark palette's light text).
QColor Outline(const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Window);
    for (const QPalette::ColorRole role : {QPalette::Shadow, QPalette::Dark, QPalette::WindowText})
        if (ContrastRatio(palette.color(role), background) >= kLeastContrast)
            return palette.color(role);
    // Reached when none of the three palette colours stands out enough. The better of black and
    // white has a contrast above 4.5 on any opaque background.
    return ContrastRatio(Qt::black, background) > ContrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                       : QColor(Qt::white);
}

// A one-pixel frame just inside `rect`, filled rather than stroked so that
// it stays inside at any scale.
void DrawOutline(QPainter& painter, const QRect& rect, const QColor& color)
{
    // QRect's bottom() and right() are the last pixels inside it, so the four bars stay within the
    // rectangle.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

} // namespace

// Takes the colours in either order. Equal colours give 1, black and white 1.05 / 0.05 = 21; the
// 0.05 also keeps the divisor above zero.
double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TrackbarStyle::TrackbarStyle(QStyle* base) : QProxyStyle(base) {}

TrackbarStyle* TrackbarStyle::Shared()
{
    // Trackbar hands this to setStyle, which does not take ownership, so the style has to outlive
    // the trackbars that use it.
    return SharedProxyStyle<TrackbarStyle>();
}

void TrackbarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const Parts parts = Measure(*slider);
    painter->save();
    const QColor outline = Outline(slider->palette);
    // Painted back to front: the channel, the ticks, then the thumb over them.
    painter->fillRect(parts.channel, slider->palette.brush(QPalette::Base));
    DrawOutline(*painter, parts.channel, outline);
    DrawTicks(*painter, *slider, parts);
    const bool pressed = slider->activeSubControls & SC_SliderHandle && slider->state & State_Sunken;
    qDrawWinButton(painter, parts.thumb, slider->palette, pressed, &slider->palette.brush(QPalette::Button));
    DrawOutline(*painter, parts.thumb, outline);
    if (slider->state & State_HasFocus) {
        QPen dotted(slider->palette.color(QPalette::WindowText), 1, Qt::DotLine);
        painter->setPen(dotted);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect reach one pixel beyond the width and height, hence the
        // -1. kFocusMargin in Measure leaves the room for this line.
        painter->drawRect(slider->rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void TrackbarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect box = option->rect;
    painter->save();
    painter->fillRect(box, option->palette.brush(option->state & State_Enabled ? QPalette::Base : QPalette::Window));
    DrawOutline(*painter, box, Outline(option->palette));
    if (option->state & (State_On | State_NoChange)) {
        QPen mark(option->palette.color(option->state & State_Enabled ? QPalette::Text : QPalette::Mid), 2);
        painter->setPen(mark);
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF inner = QRectF(box).adjusted(3, 3, -3, -3);
        // In a 13 by 13 box at the origin the mark runs from (3, 6.5) down to (5.8, 10) and up to
        // (10, 3).
        const QPointF turn(inner.left() + inner.width() * 0.4, inner.bottom());
        painter->drawPolyline(QPolygonF({QPointF(inner.left(), inner.center().y()), turn, inner.topRight()}));
    }
    painter->restore();
}

QRect TrackbarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                    const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const Parts parts = Measure(*slider);
    switch (subControl) {
    case SC_SliderHandle: return parts.thumb;
    // QSlider turns mouse positions into values with this rectangle and the thumb's, so it has to
    // be the full travel, not the shorter channel.
    case SC_SliderGroove: return parts.travel;
    default: return slider->rect;
    }
}

QStyle::SubControl TrackbarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                        const QPoint& point, const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider)
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    // The thumb is tested first, as it lies inside the area tested next. The rest of the control
    // counts as groove, margins and tick room included, so a click need not hit the thin channel.
    if (Measure(*slider).thumb.contains(point))
        return SC_SliderHandle;
    return slider->rect.contains(point) ? SC_SliderGroove : SC_None;
}

int TrackbarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!slider)
        return QProxyStyle::pixelMetric(metric, option, widget);
    const Parts parts = Measure(*slider);
    switch (metric) {
    case PM_SliderLength: return parts.horizontal ? parts.thumb.width() : parts.thumb.height();
    case PM_SliderThickness:
    case PM_SliderControlThickness: return parts.horizontal ? parts.thumb.height() : parts.thumb.width();
    // How far the thumb can move, the same span Measure uses: 86 in its example.
    case PM_SliderSpaceAvailable:
        return parts.horizontal ? parts.travel.width() - parts.thumb.width()
                                : parts.travel.height() - parts.thumb.height();
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace afx
