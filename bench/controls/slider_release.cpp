#include "bench/controls/slider_release.h"

#include "bench/controls/control_checks.h"
#include "testkit/gestures/slider_input.h"

#include "afx/mdichild.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "res/resource.h"

#include "bench/support/clocks.h"
#include "bench/support/paired_trials.h"

#include <QSlider>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bench {

namespace {

// Drags a slider's thumb to `fraction` of its length (from its minimum
// end) and times the release until `applied` says the sound has the
// slider's new value.
double TimedRelease(QSlider& slider, double fraction, const std::function<bool(int)>& applied)
{
    auto inside = [&slider](QPoint p) {
        return QPoint(std::clamp(p.x(), 0, slider.width() - 1), std::clamp(p.y(), 0, slider.height() - 1));
    };
    const QPoint low = inside(testkit::PastMinimum(slider));
    const QPoint high = inside(testkit::PastMaximum(slider));
    const QPoint to(static_cast<int>(std::lround(low.x() + fraction * (high.x() - low.x()))),
                    static_cast<int>(std::lround(low.y() + fraction * (high.y() - low.y()))));
    const int before = slider.value();
    testkit::PressAndDragThumb(slider, to);
    const double released = WallSeconds();
    testkit::ReleaseMouse(slider, to);
    const double took = TimeUntil(released, [&] { return applied(slider.value()); });
    if (slider.value() == before)
        throw std::runtime_error("the drag did not move the slider");
    return took;
}

} // namespace

SliderFigures MeasureSliders(InProcessProgram& program, const std::filesystem::path& tone, int rounds)
{
    CCorvaleView* view = program.Open(tone.string());
    if (!view || !view->GetDocument()->m_pSound->m_p3DBuffer)
        throw std::runtime_error("the tone did not open with a 3D sound");
    CSoundBuffer& sound = *view->GetDocument()->m_pSound;
    sound.Play(DSBPLAY_LOOPING);
    const double fullDb = LevelDb(program.Render(kListenFrames));

    QSlider& volume = InProcessProgram::Slider(*view, IDC_VOLUME);
    QSlider& positionX = InProcessProgram::Slider(*view, IDC_POSITION_X);
    auto volumeIs = [&sound](int value) {
        LONG current = 1;
        sound.m_pBuffer->GetVolume(&current);
        return current == value;
    };
    auto positionIs = [&sound](int value) {
        D3DVECTOR position{};
        sound.m_p3DBuffer->GetPosition(&position);
        return static_cast<int>(position.x * 100.0) == value || std::lround(position.x * 100.0f) == value;
    };

    SliderFigures figures;
    // Alternating targets, so that every release changes the value.
    const double fractions[] = {0.6, 0.8};
    int volumeReleases = 0;
    int positionReleases = 0;
    LONG deviceVolume = -2000;
    float devicePosition = 1.0f;
    const auto costs =
        RunRounds(rounds, {
                              [&] { return TimedRelease(volume, fractions[volumeReleases++ % 2], volumeIs); },
                              [&] {
                                  deviceVolume = deviceVolume == -2000 ? -4000 : -2000;
                                  const double start = WallSeconds();
                                  sound.m_pBuffer->SetVolume(deviceVolume);
                                  return WallSeconds() - start;
                              },
                              [&] { return TimedRelease(positionX, fractions[positionReleases++ % 2], positionIs); },
                              [&] {
                                  devicePosition = -devicePosition;
                                  const double start = WallSeconds();
                                  sound.m_p3DBuffer->SetPosition(devicePosition, 0.0f, 0.0f, DS3D_IMMEDIATE);
                                  return WallSeconds() - start;
                              },
                          });
    figures.releaseToVolume = costs[0];
    figures.deviceSetVolume = costs[1];
    figures.releaseToPosition = costs[2];
    figures.deviceSetPosition = costs[3];

    // Heard: the level right after one more release is the slider's own.
    sound.m_p3DBuffer->SetPosition(0.0f, 0.0f, 0.0f, DS3D_IMMEDIATE);
    TimedRelease(volume, fractions[volumeReleases++ % 2], volumeIs);
    LONG setting = 0;
    sound.m_pBuffer->GetVolume(&setting);
    figures.expectedDropDb = setting / 100.0;
    // The engine fades a new gain in over the first mix that follows it:
    // that mix is passed over, the next one is measured.
    program.Render(kListenFrames);
    figures.heardDropDb = LevelDb(program.Render(kListenFrames)) - fullDb;
    sound.Stop();
    // Closed, so that Play All finds only its own windows.
    program.MainFrame().MDIGetActive()->SendMessage(WM_CLOSE);
    return figures;
}

} // namespace bench
