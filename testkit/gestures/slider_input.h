// Mouse gestures on a slider (a trackbar's or a form's) as a user makes them: pressing the
// thumb, dragging it, and letting go. Keyboard moves are plain
// QTest::keyClick calls on the slider.
#pragma once

#include <QPoint>

class QSlider;

namespace testkit {

QPoint ThumbCentre(const QSlider& slider);
// A point past the end of the slider's groove: its minimum or its maximum.
QPoint PastMinimum(const QSlider& slider);
QPoint PastMaximum(const QSlider& slider);

// Presses the thumb and drags it to `to`, keeping the button down.
void PressAndDragThumb(QSlider& slider, QPoint to);
void ReleaseMouse(QSlider& slider, QPoint at);
// Presses the thumb and drags it to `to`, then lets go there.
void DragThumb(QSlider& slider, QPoint to);
// A click at `at`, such as in the channel beside the thumb.
void PressAndRelease(QSlider& slider, QPoint at);
// Presses the thumb and lets go without moving it: the slider keeps its
// value and reports the release.
void ClickThumb(QSlider& slider);

} // namespace testkit
