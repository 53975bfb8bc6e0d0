/*
 * Passes the framework's slider and button calls on to the Qt widgets behind them. The control
 * methods first cast m_pWidget to the widget type they need, so a control without a widget, or
 * with one of another type, is harmless to call: setters change nothing, and getters return 0 or,
 * for a button, BST_UNCHECKED.
 */
#include "afx/controls.h"

#include "trackbar.h"

#include <QAbstractButton>

const CRuntimeClass CSliderCtrl::classCSliderCtrl = CRuntimeClass::Named("CSliderCtrl", &CWnd::classCWnd);
const CRuntimeClass CButton::classCButton = CRuntimeClass::Named("CButton", &CWnd::classCWnd);

afx::Trackbar* CSliderCtrl::Trackbar() const
{
    return qobject_cast<afx::Trackbar*>(m_pWidget);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    if (auto* trackbar = Trackbar()) {
        trackbar->setRange(nMin, nMax);
        if (bRedraw)
            trackbar->update();
    }
}

int CSliderCtrl::GetRangeMin() const
{
    const auto* trackbar = Trackbar();
    return trackbar ? trackbar->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    const auto* trackbar = Trackbar();
    return trackbar ? trackbar->maximum() : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (auto* trackbar = Trackbar())
        trackbar->setValue(nPos);
}

int CSliderCtrl::GetPos() const
{
    const auto* trackbar = Trackbar();
    return trackbar ? trackbar->value() : 0;
}

int CSliderCtrl::SetLineSize(int nSize)
{
    auto* trackbar = Trackbar();
    if (!trackbar)
        return 0;
    // The old step is read before it is overwritten, because the caller gets it back; 0 is also
    // the answer when there is no trackbar.
    const int previous = trackbar->singleStep();
    trackbar->setSingleStep(nSize);
    return previous;
}

int CSliderCtrl::GetLineSize() const
{
    const auto* trackbar = Trackbar();
    return trackbar ? trackbar->singleStep() : 0;
}

int CSliderCtrl::SetPageSize(int nSize)
{
    auto* trackbar = Trackbar();
    if (!trackbar)
        return 0;
    const int previous = trackbar->pageStep();
    trackbar->setPageStep(nSize);
    return previous;
}

int CSliderCtrl::GetPageSize() const
{
    const auto* trackbar = Trackbar();
    return trackbar ? trackbar->pageStep() : 0;
}

void CSliderCtrl::SetReading(double dScale, std::function<std::string(int nPos)> describe)
{
    auto* trackbar = Trackbar();
    if (!trackbar)
        return;
    // The lambda owns the moved function, since it is called after SetReading has returned. If
    // describe is empty, the bare number is read: position 50 gives "50".
    trackbar->SetReading({dScale, [describe = std::move(describe)](int position) {
                              return describe ? QString::fromStdString(describe(position)) : QString::number(position);
                          }});
}

QAbstractButton* CButton::Button() const
{
    return qobject_cast<QAbstractButton*>(m_pWidget);
}

int CButton::GetCheck() const
{
    const auto* button = Button();
    return button ? afx::CheckStateOf(*button) : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (auto* button = Button())
        afx::SetCheckState(*button, nCheck);
}

int afx::CheckStateOf(const QAbstractButton& button)
{
    return button.isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void afx::SetCheckState(QAbstractButton& button, int nCheck)
{
    // A button that is not checkable stays as it is. There are only two states: a value other than
    // BST_UNCHECKED checks the button, and CheckStateOf then reports BST_CHECKED.
    if (button.isCheckable())
        button.setChecked(nCheck != BST_UNCHECKED);
}
