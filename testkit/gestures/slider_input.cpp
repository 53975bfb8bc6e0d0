/*
 * Turns places on a QSlider into QTest mouse events. The thumb's place comes from the slider's
 * style, asked with an option filled in here, while the ends are points outside the widget, so
 * that a drag there overshoots the groove. PressAndDragThumb leaves the button down for the caller
 * to look at the slider in mid-drag, and ReleaseMouse ends the gesture; DragThumb does both.
 */
#include "testkit/gestures/slider_input.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace testkit {

namespace {

// What QSlider's own (protected) initStyleOption gives the style.
QStyleOptionSlider StyleOptionOf(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    // For a horizontal slider, inversion and a right-to-left layout each flip the direction, and
    // both together cancel out. A vertical one counts as upside down unless inverted, because the
    // style measures from the top.
    option.upsideDown = slider.orientation() == Qt::Horizontal
                            ? slider.invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider.invertedAppearance();
    return option;
}

// Where the minimum lies: left for a horizontal slider, top for a vertical
// one whose appearance is inverted (the trackbar's way), else bottom.
bool MinimumAtStart(const QSlider& slider)
{
    return slider.orientation() == Qt::Horizontal ? !slider.invertedAppearance() : slider.invertedAppearance();
}

// The start is the left or the top. For a horizontal slider 200 wide and 20 high the points are
// (-40, 9) and (240, 9).
QPoint PastEnd(const QSlider& slider, bool atStart)
{
    constexpr int kBeyond = 40;
    const QPoint centre = slider.rect().center();
    if (slider.orientation() == Qt::Horizontal)
        return {atStart ? -kBeyond : slider.width() + kBeyond, centre.y()};
    return {centre.x(), atStart ? -kBeyond : slider.height() + kBeyond};
}

} // namespace

QPoint ThumbCentre(const QSlider& slider)
{
    const QStyleOptionSlider option = StyleOptionOf(slider);
    // The rectangle is in the slider's own coordinates, which the QTest mouse calls take as well.
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
}

QPoint PastMinimum(const QSlider& slider)
{
    return PastEnd(slider, MinimumAtStart(slider));
}

QPoint PastMaximum(const QSlider& slider)
{
    return PastEnd(slider, !MinimumAtStart(slider));
}

void PressAndDragThumb(QSlider& slider, QPoint to)
{
    const QPoint from = ThumbCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, from);
    // A stop halfway makes the drag two moves instead of one jump.
    QTest::mouseMove(&slider, (from + to) / 2);
    QTest::mouseMove(&slider, to);
}

void ReleaseMouse(QSlider& slider, QPoint at)
{
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
}

void DragThumb(QSlider& slider, QPoint to)
{
    PressAndDragThumb(slider, to);
    ReleaseMouse(slider, to);
}

void ClickThumb(QSlider& slider)
{
    const QPoint centre = ThumbCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, centre);
}

void PressAndRelease(QSlider& slider, QPoint at)
{
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace testkit
