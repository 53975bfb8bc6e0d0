// Mouse input on a slider as a user gives it: pressing the thumb and
// dragging it, or a click anywhere on it (in the channel beside the thumb).
#pragma once

#include <QPoint>

class QSlider;

namespace sliderinput {

QPoint ThumbCentre(const QSlider& slider);

// Presses the thumb, moves it to `to` and, unless told otherwise, releases
// it there.
void DragThumb(QSlider& slider, QPoint to, bool release = true);

void PressAndRelease(QSlider& slider, QPoint at);

} // namespace sliderinput
