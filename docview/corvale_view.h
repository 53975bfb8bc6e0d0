// CCorvaleView: the mixer form (dialog IDD_CORVALE_FORM) through which a
// document's sound is played and placed: Play, Stop and Loop, volume and
// pan, and three sliders each for the 3D position and velocity.
//
// The initial update reads the sound's current settings into the sliders;
// afterwards a slider applies its group (volume, pan, all three position
// or all three velocity components) when a move of the user's ends: the
// mouse releases it (a drag applies nothing before), the key that moved it
// is let go, the wheel turns it, or a screen reader sets it. Several
// views on one document share the sound but never update one another.
// Controls whose interface the sound lacks are disabled: everything without
// a buffer, the six 3D sliders without a 3D interface.
#pragma once

#include "afx/controls.h"
#include "afx/formview.h"
#include "docview/corvale_doc.h"

#include <span>

class CCorvaleView : public CFormView {
public:
    static const CRuntimeClass classCCorvaleView;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCCorvaleView; }

    CCorvaleView();

    CCorvaleDoc* GetDocument() const { return static_cast<CCorvaleDoc*>(m_pDocument); }

    void OnInitialUpdate() override;

    // Play All and Stop All of the main frame call these for every window.
    void OnPlay();
    void OnStop();

    void OnReleasedCapturePan(NMHDR* pNMHDR, LRESULT* pResult);
    void OnReleasedCaptureVolume(NMHDR* pNMHDR, LRESULT* pResult);
    void OnReleasedCapturePosition(NMHDR* pNMHDR, LRESULT* pResult);
    void OnReleasedCaptureVelocity(NMHDR* pNMHDR, LRESULT* pResult);

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    CSliderCtrl m_sliderPositionX;
    CSliderCtrl m_sliderPositionY;
    CSliderCtrl m_sliderPositionZ;
    CSliderCtrl m_sliderVelocityX;
    CSliderCtrl m_sliderVelocityY;
    CSliderCtrl m_sliderVelocityZ;
    CSliderCtrl m_sliderVolume;
    CSliderCtrl m_sliderPan;
    BOOL m_bLoop = FALSE;
    int m_nPan = 0;
    int m_nVolume = 0;
    int m_nVelocityX = 0;
    int m_nVelocityY = 0;
    int m_nVelocityZ = 0;
    int m_nPositionX = 0;
    int m_nPositionY = 0;
    int m_nPositionZ = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The document's sound and its two interfaces; null where missing.
    CSoundBuffer* Sound() const;
    IDirectSoundBuffer* Buffer() const;
    IDirectSound3DBuffer* Buffer3D() const;

    void EnableControls(std::span<const int> controlIds, BOOL bEnable);
};
