// Control objects: CWnd classes for the controls of a dialog template, each
// acting on the widget it is attached to (by DDX_Control). Before it is
// attached a control reads as zero and ignores what it is told.
#pragma once

#include "afx/wnd.h"

#include <functional>
#include <string>

class QAbstractButton;

namespace afx {
class Trackbar;
}

// Check states of a check box.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

// A trackbar (slider). Ranges, positions and steps are in the control's own
// integer units; positions are kept within the range.
class CSliderCtrl : public CWnd {
public:
    static const CRuntimeClass classCSliderCtrl;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCSliderCtrl; }

    // Qt repaints a changed slider by itself; bRedraw asks for that repaint
    // at once.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;

    void SetPos(int nPos);
    int GetPos() const;

    // Each returns the previous size.
    int SetLineSize(int nSize);
    int GetLineSize() const;
    int SetPageSize(int nSize);
    int GetPageSize() const;

    // How assistive technologies read the position: as position x dScale
    // in the unit the user knows, and in words (describe(position)). A value
    // they set is applied as the user's own move (NM_RELEASEDCAPTURE).
    void SetReading(double dScale, std::function<std::string(int nPos)> describe);

private:
    afx::Trackbar* Trackbar() const;
};

// A push button or check box.
class CButton : public CWnd {
public:
    static const CRuntimeClass classCButton;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCButton; }

    int GetCheck() const;
    void SetCheck(int nCheck);

private:
    QAbstractButton* Button() const;
};

namespace afx {

// The check state of a button widget, and setting it; a button that cannot
// be checked reads BST_UNCHECKED and ignores the setting.
int CheckStateOf(const QAbstractButton& button);
void SetCheckState(QAbstractButton& button, int nCheck);

} // namespace afx
