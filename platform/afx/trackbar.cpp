#include "trackbar.h"

#include "afx/styles.h"
#include "trackbaraccessible.h"
#include "trackbarstyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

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
    InstallTrackbarAccessible();
}

void Trackbar::SetReading(Reading reading)
{
    m_reading = std::move(reading);
}

QString Trackbar::ReadWords() const
{
    return m_reading.words ? m_reading.words(value()) : QString::number(value());
}

void Trackbar::SetReadValue(double readValue)
{
    const double position = std::round(readValue / m_reading.scale);
    setValue(static_cast<int>(std::clamp<double>(position, minimum(), maximum())));
    emit releasedCapture();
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
    const int before = value();
    triggerAction(action);
    if (value() != before)
        m_nMovingKey = event->key();
    event->accept();
}

// A key held down repeats its presses; the move ends when it is let go.
// While the mouse holds the thumb, its release ends the move instead.
void Trackbar::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || event->key() != m_nMovingKey) {
        QSlider::keyReleaseEvent(event);
        return;
    }
    m_nMovingKey = 0;
    event->accept();
    if (!m_bMouseCaptured)
        emit releasedCapture();
}

void Trackbar::wheelEvent(QWheelEvent* event)
{
    const int before = value();
    QSlider::wheelEvent(event);
    if (value() != before && !m_bMouseCaptured)
        emit releasedCapture();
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
