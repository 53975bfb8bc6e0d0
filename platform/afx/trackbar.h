// Trackbar: the slider control of dialog templates, as a QSlider that keeps
// the trackbar's conventions.
//
// - TBS_VERT makes it vertical with its minimum at the top; horizontal ones
//   have their minimum at the left. TBS_NOTICKS hides the tick marks,
//   TBS_BOTH draws them on both sides, TBS_AUTOTICKS puts one at every value
//   (without it only the two ends are marked).
// - The range starts at 0..100, the line size at 1 and the page size at one
//   fifth of the range, and the page size follows the range until it is set
//   to another value (setPageStep).
// - Left, Up and Page Up move towards the minimum, Right, Down and Page Down
//   towards the maximum, Home and End to the ends, whatever the orientation.
// - It is drawn as the trackbar is (trackbarstyle.h): a plain channel and
//   a thumb that fits inside the control, a focus mark while focused.
// - releasedCapture() is emitted when the left mouse button is released
//   after it was pressed on the control (a thumb drag or a click in the
//   channel); keyboard moves and value changes alone emit nothing.
#pragma once

#include "wintypes/wintypes.h"

#include <QSlider>

namespace afx {

class Trackbar : public QSlider {
    Q_OBJECT

public:
    explicit Trackbar(DWORD style, QWidget* parent = nullptr);

signals:
    void releasedCapture();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    void FollowRange();

    DWORD m_dwStyle;
    bool m_bMouseCaptured = false;
    bool m_bPageSizeSet = false;
    int m_nDefaultPageSize = 0;
};

} // namespace afx
