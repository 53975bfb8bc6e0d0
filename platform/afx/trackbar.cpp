#include "trackbar.h"

#include "afx/styles.h"
#include "trackbarstyle.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace afx {

namespace {

QSlider::TickPosition TickPositionFor(DWORD style)
{
    if (style & TBS_NOTICKS)
        return QSlider::NoTicks;
    return (style & TBS_BOTH) ? QSlider::TicksBothSides : QSlider::TicksBelow;
}

} // namespace

Trackbar::Trackbar(DWORD style, QWidget* parent)
    : QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent)
    , m_dwStyle(style)
{
    // A vertical QSlider has its minimum at the bottom; the trackbar's is at
    // the top.
    setInvertedAppearance(orientation() == Qt::Vertical);
    setTickPosition(TickPositionFor(style));
    setRange(0, 100);
    setStyle(TrackbarStyle::Shared());
}

void Trackbar::mousePressEvent(QMouseEvent* event)
{
    QSlider::mousePressEvent(event);
    // Accepted whatever the style did with it, so that the release comes
    // back to this control.
    if (event->button() == Qt::LeftButton) {
        m_bMouseCaptured = true;
        event->accept();
    }
}

void Trackbar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_bMouseCaptured) {
        m_bMouseCaptured = false;
        emit releasedCapture();
    }
}

void Trackbar::keyPressEvent(QKeyEvent* event)
{
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: QSlider::keyPressEvent(event); return;
    }
    triggerAction(action);
    event->accept();
}

void Trackbar::sliderChange(SliderChange change)
{
    if (change == SliderRangeChange)
        FollowRange();
    else if (change == SliderStepsChange && pageStep() != m_nDefaultPageSize)
        m_bPageSizeSet = true;
    QSlider::sliderChange(change);
}

// Keeps the defaults that depend on the range: the page size (until it is
// set explicitly) and, without TBS_AUTOTICKS, ticks at the two ends only.
void Trackbar::FollowRange()
{
    m_nDefaultPageSize = (maximum() - minimum()) / 5;
    if (!m_bPageSizeSet)
        setPageStep(m_nDefaultPageSize);
    setTickInterval((m_dwStyle & TBS_AUTOTICKS) ? 1 : maximum() - minimum());
}

} // namespace afx
