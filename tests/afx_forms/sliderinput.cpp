/*
 * Sends mouse events to a QSlider at points worked out from its own style. The slider's current
 * state is copied into a style option, the style answers with the thumb's rectangle, and a drag
 * starts at its centre. The thumb is looked up afresh for each drag, so earlier changes of value,
 * range or size are taken into account.
 */
#include "sliderinput.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace sliderinput {

namespace {

QStyleOptionSlider OptionsOf(const QSlider& slider)
{
    QStyleOptionSlider options;
    options.initFrom(&slider);
    options.orientation = slider.orientation();
    options.minimum = slider.minimum();
    options.maximum = slider.maximum();
    options.sliderPosition = slider.sliderPosition();
    options.sliderValue = slider.value();
    options.singleStep = slider.singleStep();
    options.pageStep = slider.pageStep();
    options.tickPosition = slider.tickPosition();
    options.tickInterval = slider.tickInterval();
    // Qt draws a vertical slider with its minimum at the bottom unless inverted, and styles call
    // that upside down. The wrong flag would mirror the thumb's rectangle to the other end.
    options.upsideDown = slider.orientation() == Qt::Horizontal ? slider.invertedAppearance()
                                                                 : !slider.invertedAppearance();
    options.subControls = QStyle::SC_All;
    return options;
}

QRect SubControl(const QSlider& slider, QStyle::SubControl part)
{
    const QStyleOptionSlider options = OptionsOf(slider);
    return slider.style()->subControlRect(QStyle::CC_Slider, &options, part, &slider);
}

} // namespace

QPoint ThumbCentre(const QSlider& slider)
{
    return SubControl(slider, QStyle::SC_SliderHandle).center();
}

void DragThumb(QSlider& slider, QPoint to, bool release)
{
    const QPoint from = ThumbCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, from);
    // Going by way of the midpoint gives the slider two moves and not a single jump.
    QTest::mouseMove(&slider, (from + to) / 2);
    QTest::mouseMove(&slider, to);
    if (release)
        QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, to);
}

void PressAndRelease(QSlider& slider, QPoint at)
{
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace sliderinput
