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
// - releasedCapture() is emitted when a move the user made ends: the left
//   mouse button released after it was pressed on the control (a thumb drag
//   or a click in the channel; a drag emits nothing before), the key that
//   moved it released, the wheel turned it, or an assistive technology set
//   its value. A value set by the program emits nothing.
// - Assistive technologies read its position in the user's unit and in
//   words (SetReading; trackbaraccessible.h).
#pragma once

#include "wintypes/wintypes.h"

#include <QSlider>
#include <QString>
#include <functional>

namespace afx {

class Trackbar : public QSlider {
    Q_OBJECT

public:
    explicit Trackbar(DWORD style, QWidget* parent = nullptr);

    // How a position reads: position x scale in the user's unit, and in
    // words. Without one it reads as the bare position.
    struct Reading {
        double scale = 1.0;
        std::function<QString(int position)> words;
    };
    void SetReading(Reading reading);
    double ReadValue(int position) const { return position * m_reading.scale; }
    double ReadStep() const { return m_reading.scale; }
    QString ReadWords() const;
    // An assistive technology sets the value, in the user's unit: the
    // nearest position, applied as a move of the user's.
    void SetReadValue(double value);

signals:
    void releasedCapture();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    void FollowRange();

    DWORD m_dwStyle;
    Reading m_reading;
    bool m_bMouseCaptured = false;
    // The key whose presses moved the thumb, until it is released.
    int m_nMovingKey = 0;
    bool m_bPageSizeSet = false;
    int m_nDefaultPageSize = 0;
};

} // namespace afx
