/*
 * Connects the form's controls to the document's sound. On the first update the buffer's present
 * settings flow into the members and from there to the sliders; afterwards a released slider sends
 * values the other way, from control to member to buffer. UpdateData carries both directions,
 * through the one list in DoDataExchange. The sound interfaces are looked up afresh through the
 * document for each action, and a missing one makes the action do nothing.
 */
#include "docview/corvale_view.h"

#include "afx/datax.h"
#include "docview/slider_readings.h"
#include "docview/slider_units.h"
#include "res/resource.h"

namespace {

// What works with a buffer alone, and what needs its 3D interface too.
constexpr int kBufferControls[] = {IDC_PLAY, IDC_STOP, IDC_LOOP, IDC_VOLUME, IDC_PAN};
constexpr int k3DControls[] = {IDC_POSITION_X, IDC_POSITION_Y, IDC_POSITION_Z,
                               IDC_VELOCITY_X, IDC_VELOCITY_Y, IDC_VELOCITY_Z};

} // namespace

// The runtime class lets the framework create the view by its class information and test its kind.
const CRuntimeClass CCorvaleView::classCCorvaleView =
    CRuntimeClass::Dynamic<CCorvaleView>("CCorvaleView", &CFormView::classCFormView);

const AFX_MSGMAP* CCorvaleView::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CCorvaleView>;
    // The three position sliders share one handler and the three velocity sliders another. The
    // loop box has no entry: its state is read when Play is pressed.
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CCorvaleView::OnPlay>(IDC_PLAY),
        Map::Command<&CCorvaleView::OnStop>(IDC_STOP),
        Map::Notify<&CCorvaleView::OnReleasedCapturePan>(IDC_PAN, NM_RELEASEDCAPTURE),
        Map::Notify<&CCorvaleView::OnReleasedCaptureVolume>(IDC_VOLUME, NM_RELEASEDCAPTURE),
        Map::Notify<&CCorvaleView::OnReleasedCapturePosition>(IDC_POSITION_X, NM_RELEASEDCAPTURE),
        Map::Notify<&CCorvaleView::OnReleasedCapturePosition>(IDC_POSITION_Y, NM_RELEASEDCAPTURE),
        Map::Notify<&CCorvaleView::OnReleasedCapturePosition>(IDC_POSITION_Z, NM_RELEASEDCAPTURE),
        Map::Notify<&CCorvaleView::OnReleasedCaptureVelocity>(IDC_VELOCITY_X, NM_RELEASEDCAPTURE),
        Map::Notify<&CCorvaleView::OnReleasedCaptureVelocity>(IDC_VELOCITY_Y, NM_RELEASEDCAPTURE),
        Map::Notify<&CCorvaleView::OnReleasedCaptureVelocity>(IDC_VELOCITY_Z, NM_RELEASEDCAPTURE),
    };
    // Links to the form view's map, where the search goes on for messages not listed here.
    static constexpr AFX_MSGMAP map{&CFormView::GetThisMessageMap, entries};
    return &map;
}

CCorvaleView::CCorvaleView() : CFormView(IDD_CORVALE_FORM) {}

void CCorvaleView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    // The control members are attached before the value exchanges that follow. A slider added to
    // the form needs a line in both groups, and its range set in OnInitialUpdate.
    DDX_Control(pDX, IDC_POSITION_X, m_sliderPositionX);
    DDX_Control(pDX, IDC_POSITION_Y, m_sliderPositionY);
    DDX_Control(pDX, IDC_POSITION_Z, m_sliderPositionZ);
    DDX_Control(pDX, IDC_VELOCITY_X, m_sliderVelocityX);
    DDX_Control(pDX, IDC_VELOCITY_Y, m_sliderVelocityY);
    DDX_Control(pDX, IDC_VELOCITY_Z, m_sliderVelocityZ);
    DDX_Control(pDX, IDC_VOLUME, m_sliderVolume);
    DDX_Control(pDX, IDC_PAN, m_sliderPan);
    DDX_Check(pDX, IDC_LOOP, m_bLoop);
    DDX_Slider(pDX, IDC_PAN, m_nPan);
    DDX_Slider(pDX, IDC_VOLUME, m_nVolume);
    DDX_Slider(pDX, IDC_VELOCITY_X, m_nVelocityX);
    DDX_Slider(pDX, IDC_VELOCITY_Y, m_nVelocityY);
    DDX_Slider(pDX, IDC_VELOCITY_Z, m_nVelocityZ);
    DDX_Slider(pDX, IDC_POSITION_X, m_nPositionX);
    DDX_Slider(pDX, IDC_POSITION_Y, m_nPositionY);
    DDX_Slider(pDX, IDC_POSITION_Z, m_nPositionZ);
}

void CCorvaleView::OnInitialUpdate()
{
    // The base class comes first: its own data exchange attaches the slider members, and SetRange
    // below needs them attached.
    CFormView::OnInitialUpdate();
    ResizeParentToFit(FALSE);

    IDirectSoundBuffer* pBuffer = Buffer();
    IDirectSound3DBuffer* p3DBuffer = Buffer3D();

    // DirectSound volume is in hundredths of a decibel, from -10000 (silence) to 0 (the file's own
    // level), so -600 is 6 dB down. The ranges are set before UpdateData(FALSE) moves the sliders,
    // because a position outside a slider's range is clamped to it.
    m_sliderVolume.SetRange(DSBVOLUME_MIN, DSBVOLUME_MAX, TRUE);
    if (pBuffer) {
        // Starts at 0, full volume, in case the call fails and leaves it unset.
        LONG lVolume = 0;
        pBuffer->GetVolume(&lVolume);
        m_nVolume = lVolume;
    }

    // Pan runs from -10000, left only, to 10000, right only, with 0 in the centre.
    m_sliderPan.SetRange(DSBPAN_LEFT, DSBPAN_RIGHT, TRUE);
    if (pBuffer) {
        LONG lPan = 0;
        pBuffer->GetPan(&lPan);
        m_nPan = lPan;
    }

    m_sliderPositionX.SetRange(kSlider3DMin, kSlider3DMax, TRUE);
    m_sliderPositionY.SetRange(kSlider3DMin, kSlider3DMax, TRUE);
    m_sliderPositionZ.SetRange(kSlider3DMin, kSlider3DMax, TRUE);
    if (p3DBuffer) {
        // Zeroed first, so a failed read puts the sliders where distance 0 belongs.
        D3DVECTOR position{};
        p3DBuffer->GetPosition(&position);
        m_nPositionX = SliderFromDistance(position.x);
        m_nPositionY = SliderFromDistance(position.y);
        m_nPositionZ = SliderFromDistance(position.z);
    }

    m_sliderVelocityX.SetRange(kSlider3DMin, kSlider3DMax, TRUE);
    m_sliderVelocityY.SetRange(kSlider3DMin, kSlider3DMax, TRUE);
    m_sliderVelocityZ.SetRange(kSlider3DMin, kSlider3DMax, TRUE);
    if (p3DBuffer) {
        D3DVECTOR velocity{};
        p3DBuffer->GetVelocity(&velocity);
        // Velocity goes through the same conversion as position, so both sets of sliders share one
        // scale.
        m_nVelocityX = SliderFromDistance(velocity.x);
        m_nVelocityY = SliderFromDistance(velocity.y);
        m_nVelocityZ = SliderFromDistance(velocity.z);
    }

    // Moves all the sliders at once from the members filled above; without it they would not show
    // the buffer's settings.
    UpdateData(FALSE);

    for (const SliderReading& reading : kSliderReadings)
        if (auto* pSlider = dynamic_cast<CSliderCtrl*>(GetDlgItem(reading.nID))) {
            pSlider->SetAccessibleName(reading.name);
            pSlider->SetReading(kReadingScale, reading.words);
        }

    // The two groups are switched separately: with a buffer but no 3D interface, play, stop, loop,
    // volume and pan still work while the position and velocity sliders are disabled.
    EnableControls(kBufferControls, pBuffer != nullptr);
    EnableControls(k3DControls, p3DBuffer != nullptr);
}

void CCorvaleView::OnPlay()
{
    // Fetches the loop box as it stands now; changing it during playback counts from the next
    // Play.
    UpdateData(TRUE);
    if (CSoundBuffer* pSound = Sound())
        pSound->Play(m_bLoop ? DSBPLAY_LOOPING : 0);
}

void CCorvaleView::OnStop()
{
    if (CSoundBuffer* pSound = Sound())
        pSound->Stop();
}

// Sent when the user lets go of the slider, so a drag changes the sound once, at its end.
void CCorvaleView::OnReleasedCapturePan(NMHDR*, LRESULT* pResult)
{
    UpdateData(TRUE);
    if (IDirectSoundBuffer* pBuffer = Buffer())
        pBuffer->SetPan(m_nPan);
    *pResult = 0;
}

void CCorvaleView::OnReleasedCaptureVolume(NMHDR*, LRESULT* pResult)
{
    // The slider's range is the buffer's own volume range, so the value needs no conversion.
    UpdateData(TRUE);
    if (IDirectSoundBuffer* pBuffer = Buffer())
        pBuffer->SetVolume(m_nVolume);
    *pResult = 0;
}

// Whichever of the three sliders moved, UpdateData reads them all and the whole vector is sent:
// moving X alone sends the standing Y and Z again.
void CCorvaleView::OnReleasedCapturePosition(NMHDR*, LRESULT* pResult)
{
    UpdateData(TRUE);
    // DS3D_IMMEDIATE applies the change at once; a deferred one would wait for the listener's
    // CommitDeferredSettings.
    if (IDirectSound3DBuffer* p3DBuffer = Buffer3D())
        p3DBuffer->SetPosition(DistanceFromSlider(m_nPositionX), DistanceFromSlider(m_nPositionY),
                               DistanceFromSlider(m_nPositionZ), DS3D_IMMEDIATE);
    *pResult = 0;
}

void CCorvaleView::OnReleasedCaptureVelocity(NMHDR*, LRESULT* pResult)
{
    UpdateData(TRUE);
    if (IDirectSound3DBuffer* p3DBuffer = Buffer3D())
        p3DBuffer->SetVelocity(DistanceFromSlider(m_nVelocityX), DistanceFromSlider(m_nVelocityY),
                               DistanceFromSlider(m_nVelocityZ), DS3D_IMMEDIATE);
    *pResult = 0;
}

// Null without a document, or before the document has been opened. The document keeps ownership,
// so callers use the pointer and do not store it.
CSoundBuffer* CCorvaleView::Sound() const
{
    CCorvaleDoc* pDoc = GetDocument();
    return pDoc ? pDoc->m_pSound.get() : nullptr;
}

// Null also when the sound exists but has no buffer, as with a file that holds no usable wave.
IDirectSoundBuffer* CCorvaleView::Buffer() const
{
    CSoundBuffer* pSound = Sound();
    return pSound ? pSound->m_pBuffer.get() : nullptr;
}

// Can be null while Buffer() is not, so the 3D handlers test this one.
IDirectSound3DBuffer* CCorvaleView::Buffer3D() const
{
    CSoundBuffer* pSound = Sound();
    return pSound ? pSound->m_p3DBuffer.get() : nullptr;
}

void CCorvaleView::EnableControls(std::span<const int> controlIds, BOOL bEnable)
{
    // Ids the form does not have are skipped.
    for (const int nID : controlIds)
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
}
