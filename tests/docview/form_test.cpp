// The mixer form: what it shows when a window opens, and what each control
// does to the sound, heard through the offline device. Sliders apply their
// group when the mouse or the key that moved them lets go of them.
#include "testkit/gestures/slider_input.h"
#include "tests/docview/mixer_fixtures.h"

#include "afx/frame.h"
#include "docview/corvale_view.h"
#include "docview/slider_units.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace docviewtest {
namespace {

using testkit::ClickThumb;
using testkit::DominantFrequency;
using testkit::DragThumb;
using testkit::PastMaximum;
using testkit::PastMinimum;
using testkit::PressAndDragThumb;
using testkit::ReleaseMouse;
using testkit::RmsDb;
using testkit::StereoSignal;
using testkit::ThumbCentre;

constexpr double kSilenceDb = -60;
constexpr double kHeardDb = -20;
constexpr double kFadeOutSeconds = 0.02;
// Level differences are measured to within this.
constexpr double kLevelToleranceDb = 0.5;

// False for a sound on one side only, as Heard is too; a hard-panned tone satisfies neither.
bool Silent(const StereoSignal& heard)
{
    return RmsDb(heard.left) < kSilenceDb && RmsDb(heard.right) < kSilenceDb;
}

bool Heard(const StereoSignal& heard)
{
    return RmsDb(heard.left) > kHeardDb && RmsDb(heard.right) > kHeardDb;
}

double Level(const StereoSignal& heard)
{
    return testkit::TotalRmsDb(heard);
}

// Right minus left, in dB.
double Balance(const StereoSignal& heard)
{
    // With left at -37 dB and right at -12 dB this gives 25: positive means louder on the right.
    return RmsDb(heard.right) - RmsDb(heard.left);
}

void Click(const CCorvaleView& view, int nID)
{
    QTest::mouseClick(&Button(view, nID), Qt::LeftButton);
}

// Every keyClick is a press and a release, so the slider's group is applied after each of the
// count steps, not once at the end.
void Keys(const CCorvaleView& view, int nID, Qt::Key key, int count = 1)
{
    for (int i = 0; i < count; ++i)
        QTest::keyClick(&Slider(view, nID), key);
}

// Moves a slider as the program would: nothing is applied.
void Place(const CCorvaleView& view, int nID, QAbstractSlider::SliderAction action)
{
    // The value changes without a mouse or key release, and the release is what makes the form
    // apply a group.
    Slider(view, nID).triggerAction(action);
}

// The steady level of the sound now playing: the fade of a change is
// rendered away first.
StereoSignal ListenSteady(const CorvaleSession& program)
{
    // Of the 0.3 s rendered, the first 0.05 s is dropped and 0.25 s is measured. The sound plays
    // on meanwhile, so tests use this on a looping tone, which cannot run out.
    return program.Listen(0.3).Slice(0.05, 0.25);
}

// A window on a looping two-second tone, playing.
CCorvaleView* PlayLooping(CorvaleSession& program)
{
    // Two seconds hold 2000 whole cycles of the 1000 Hz tone, so the loop joins smoothly and does
    // not disturb the level and pitch measurements.
    CCorvaleView* view = program.Open(WriteTone("loop.wav", 2.0));
    if (!view)
        return nullptr;
    Click(*view, IDC_LOOP);
    Click(*view, IDC_PLAY);
    return view;
}

TEST(MixerForm, ANewWindowIsFormSizedAndShowsTheSoundsSettings)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = program.Open(WriteTone("tone.wav", 0.5));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(program.Windows().size(), 1U);
        EXPECT_STREQ(view->GetRuntimeClass()->m_lpszClassName, "CCorvaleView");
        EXPECT_STREQ(view->GetDocument()->GetRuntimeClass()->m_lpszClassName, "CCorvaleDoc");
        EXPECT_EQ(view->GetParentFrame()->GetClientSize(), view->GetFormSize());

        struct Expected {
            int nID, nMin, nMax;
        };
        // Volume and pan are in hundredths of a decibel, position and velocity in hundredths of a
        // unit: 300 stands for 3.0.
        for (const Expected expected : {Expected{IDC_VOLUME, -10000, 0}, Expected{IDC_PAN, -10000, 10000},
                                        Expected{IDC_POSITION_X, -300, 300}, Expected{IDC_POSITION_Y, -300, 300},
                                        Expected{IDC_POSITION_Z, -300, 300}, Expected{IDC_VELOCITY_X, -300, 300},
                                        Expected{IDC_VELOCITY_Y, -300, 300}, Expected{IDC_VELOCITY_Z, -300, 300}}) {
            const QSlider& slider = Slider(*view, expected.nID);
            EXPECT_EQ(slider.minimum(), expected.nMin) << expected.nID;
            EXPECT_EQ(slider.maximum(), expected.nMax) << expected.nID;
            EXPECT_EQ(slider.value(), 0) << expected.nID << ": a new buffer is at full volume, centred, at rest";
            EXPECT_TRUE(slider.isEnabled()) << expected.nID;
        }
        EXPECT_FALSE(Button(*view, IDC_LOOP).isChecked());
    });
}

TEST(MixerForm, AFurtherWindowReadsTheSoundAsItIsNowAndTheFirstKeepsWhatItRead)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* first = program.Open(WriteTone("tone.wav", 0.5));
        ASSERT_NE(first, nullptr);
        Keys(*first, IDC_POSITION_X, Qt::Key_Down, 10);
        ClickThumb(Slider(*first, IDC_POSITION_X));
        ASSERT_EQ(Slider(*first, IDC_POSITION_X).value(), 10);

        // Both windows share this one sound. Writing to its buffers directly changes it without
        // the first form taking part.
        CSoundBuffer& sound = *first->GetDocument()->m_pSound;
        sound.m_pBuffer->SetVolume(-1234);
        sound.m_pBuffer->SetPan(2500);
        sound.m_p3DBuffer->SetVelocity(-1.5f, 0.25f, 2.999f, DS3D_IMMEDIATE);

        CCorvaleView* second = program.NewWindow();
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, first);
        EXPECT_EQ(second->GetDocument(), first->GetDocument());
        EXPECT_EQ(second->GetParentFrame()->GetClientSize(), second->GetFormSize());

        struct Shown {
            int nID, nSecond, nFirst;
        };
        // The second window converts what the device holds and truncates toward zero: 2.999
        // becomes 299, and X set to 10 is stored just under 0.1 and reads back as 9. The first
        // still shows 10 and its old zeros, since these changes do not refresh an open form.
        for (const Shown shown :
             {Shown{IDC_POSITION_X, 9, 10}, Shown{IDC_POSITION_Y, 0, 0}, Shown{IDC_POSITION_Z, 0, 0},
              Shown{IDC_VOLUME, -1234, 0}, Shown{IDC_PAN, 2500, 0}, Shown{IDC_VELOCITY_X, -150, 0},
              Shown{IDC_VELOCITY_Y, 25, 0}, Shown{IDC_VELOCITY_Z, 299, 0}}) {
            EXPECT_EQ(Slider(*second, shown.nID).value(), shown.nSecond) << shown.nID;
            EXPECT_EQ(Slider(*first, shown.nID).value(), shown.nFirst) << shown.nID;
        }

        Click(*second, IDC_LOOP);
        EXPECT_TRUE(Button(*second, IDC_LOOP).isChecked());
        EXPECT_FALSE(Button(*first, IDC_LOOP).isChecked()) << "each window has its own Loop box";
    });
}

TEST(MixerForm, DraggingTheVolumeThumbAppliesNothingUntilItIsReleased)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = PlayLooping(program);
        ASSERT_NE(view, nullptr);
        const double fullDb = Level(ListenSteady(program));
        ASSERT_GT(fullDb, kHeardDb);

        QSlider& volume = Slider(*view, IDC_VOLUME);
        // Three quarters along a range of -10000 to 0 is about -2500. The wide bounds below leave
        // room for the thumb's width and the style's margins.
        const QPoint threeQuarters(volume.width() * 3 / 4, volume.height() / 2);
        PressAndDragThumb(volume, threeQuarters);
        const int nDragged = volume.value();
        ASSERT_LT(nDragged, -1000);
        ASSERT_GT(nDragged, -4000);
        EXPECT_NEAR(Level(ListenSteady(program)), fullDb, 0.1) << "the thumb is still held";

        ReleaseMouse(volume, threeQuarters);
        EXPECT_EQ(view->m_nVolume, nDragged);
        // The slider value is hundredths of a decibel, so -2500 should lower the level by 25 dB.
        EXPECT_NEAR(Level(ListenSteady(program)) - fullDb, nDragged / 100.0, kLevelToleranceDb);
    });
}

TEST(MixerForm, PanReleasedTowardsASideMakesThatChannelLouderByThePanLaw)
{
    for (const double fraction : {0.25, 0.75}) {
        SCOPED_TRACE(fraction);
        // Each side gets a session of its own, so the pan starts centred both times.
        CorvaleSession::Run([fraction](CorvaleSession& program) {
            CCorvaleView* view = PlayLooping(program);
            ASSERT_NE(view, nullptr);
            EXPECT_NEAR(Balance(ListenSteady(program)), 0.0, 0.1);

            QSlider& pan = Slider(*view, IDC_PAN);
            // A quarter along is about -5000 and three quarters about 5000, for an expected
            // balance near -50 or 50 dB. One formula serves both, since a negative pan attenuates
            // the right channel instead.
            DragThumb(pan, QPoint(static_cast<int>(pan.width() * fraction), pan.height() / 2));
            const int nPan = pan.value();
            ASSERT_GT(std::abs(nPan), 2000) << "moved towards the side";
            EXPECT_EQ((nPan > 0), (fraction > 0.5));
            // A positive pan attenuates only the left channel, by pan/100 dB.
            EXPECT_NEAR(Balance(ListenSteady(program)), nPan / 100.0, kLevelToleranceDb);
        });
    }
}

// A key that moved a slider applies its group when it is let go, as a
// mouse release does: only that group.
TEST(MixerForm, AKeyboardMoveAppliesItsOwnGroupWhenTheKeyIsLetGo)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = PlayLooping(program);
        ASSERT_NE(view, nullptr);
        const double fullDb = Level(ListenSteady(program));

        Keys(*view, IDC_VOLUME, Qt::Key_Home);
        ASSERT_EQ(Slider(*view, IDC_VOLUME).value(), -10000);
        EXPECT_TRUE(Silent(ListenSteady(program)));

        // The pan is moved but not released. If the volume key applied it as well, the left
        // channel would drop by 100 dB and the balance check would fail.
        Place(*view, IDC_PAN, QAbstractSlider::SliderToMaximum);
        Keys(*view, IDC_VOLUME, Qt::Key_End);
        const StereoSignal restored = ListenSteady(program);
        EXPECT_NEAR(Level(restored), fullDb, 0.1);
        EXPECT_NEAR(Balance(restored), 0.0, 0.1) << "the volume key applies the volume only";
    });
}

TEST(MixerForm, ReleasingOnePositionSliderSetsAllThreeComponents)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = PlayLooping(program);
        ASSERT_NE(view, nullptr);
        IDirectSound3DBuffer& buffer3D = *view->GetDocument()->m_pSound->m_p3DBuffer;

        // All three sliders are moved and none released, so the buffer keeps its old position for
        // now.
        Place(*view, IDC_POSITION_X, QAbstractSlider::SliderToMaximum);
        Place(*view, IDC_POSITION_Y, QAbstractSlider::SliderPageStepAdd);
        Place(*view, IDC_POSITION_Z, QAbstractSlider::SliderPageStepSub);
        const int nX = Slider(*view, IDC_POSITION_X).value();
        const int nY = Slider(*view, IDC_POSITION_Y).value();
        const int nZ = Slider(*view, IDC_POSITION_Z).value();
        ASSERT_EQ(nX, 300);
        ASSERT_GT(nY, 0);
        ASSERT_LT(nZ, 0);

        ClickThumb(Slider(*view, IDC_VELOCITY_Y));
        // Starts at ones so that the zero expected next has to come from the buffer.
        D3DVECTOR position{1, 1, 1};
        buffer3D.GetPosition(&position);
        EXPECT_EQ(position.x, 0.0f) << "a velocity release leaves the position";
        EXPECT_NEAR(Balance(ListenSteady(program)), 0.0, 0.1);

        // Z alone is released, yet the form sends X and Y with it.
        ClickThumb(Slider(*view, IDC_POSITION_Z));
        buffer3D.GetPosition(&position);
        EXPECT_EQ(position.x, DistanceFromSlider(nX));
        EXPECT_EQ(position.y, DistanceFromSlider(nY));
        EXPECT_EQ(position.z, DistanceFromSlider(nZ));
        EXPECT_GT(Balance(ListenSteady(program)), 6.0) << "the sound moved to the right";
    });
}

// Pitch is the audible sign of velocity. At rest the tone stays at 1000 Hz; receding at 3 units a
// second it becomes 1000 * 360 / 363, about 991.7 Hz, a fall of 8.3 Hz that the 0.5 Hz tolerance
// cannot hide.
TEST(MixerForm, ReleasingOneVelocitySliderSetsAllThreeComponents)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = PlayLooping(program);
        ASSERT_NE(view, nullptr);
        IDirectSound3DBuffer& buffer3D = *view->GetDocument()->m_pSound->m_p3DBuffer;
        // The sound three units straight ahead.
        Place(*view, IDC_POSITION_Z, QAbstractSlider::SliderToMaximum);
        // With the sound straight ahead, Z velocity points along the line to the listener and X
        // across it, so X does not add to the pitch change.
        ClickThumb(Slider(*view, IDC_POSITION_Z));
        EXPECT_NEAR(DominantFrequency(ListenSteady(program).left), kToneHz, 0.5);

        Place(*view, IDC_VELOCITY_Z, QAbstractSlider::SliderToMaximum);
        Place(*view, IDC_VELOCITY_X, QAbstractSlider::SliderPageStepSub);
        const int nX = Slider(*view, IDC_VELOCITY_X).value();
        ASSERT_LT(nX, 0);
        EXPECT_NEAR(DominantFrequency(ListenSteady(program).left), kToneHz, 0.5) << "nothing released yet";

        ClickThumb(Slider(*view, IDC_VELOCITY_X));
        D3DVECTOR velocity{};
        buffer3D.GetVelocity(&velocity);
        EXPECT_EQ(velocity.x, DistanceFromSlider(nX));
        EXPECT_EQ(velocity.y, 0.0f);
        // The Z slider was not released itself; its value went along with the release of X.
        EXPECT_EQ(velocity.z, DistanceFromSlider(300));
        // Moving away at 3 units a second: the pitch falls by 360 / 363.
        EXPECT_NEAR(DominantFrequency(ListenSteady(program).left), kToneHz * 360.0 / 363.0, 0.5);
    });
}

TEST(MixerForm, LoopTickedDuringAOnceThroughPlayCountsFromTheNextStart)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = program.Open(WriteTone("short.wav", 0.5));
        ASSERT_NE(view, nullptr);
        Click(*view, IDC_PLAY);
        ASSERT_TRUE(Heard(program.Listen(0.1)));

        Click(*view, IDC_LOOP);
        // Play is pressed while the sound still runs. It neither restarts it nor turns it into a
        // loop.
        Click(*view, IDC_PLAY);
        // 0.1 s of the half second has gone, so the sound ends 0.4 s into this recording. The
        // slices stay 0.05 s clear of that point on either side.
        const StereoSignal rest = program.Listen(0.6);
        EXPECT_TRUE(Heard(rest.Slice(0.0, 0.35)));
        EXPECT_TRUE(Silent(rest.Slice(0.45, 0.15))) << "the once-through play ended";

        // The sound has ended, so this Play is a fresh start and reads the ticked box. Listening
        // from 0.6 s on is past the end of a single pass.
        Click(*view, IDC_PLAY);
        EXPECT_TRUE(Heard(program.Listen(1.2).Slice(0.6, 0.6))) << "this start loops";
    });
}

TEST(MixerForm, StopReadsNoControlAndTheNextPlayReadsTheLoopBox)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = program.Open(WriteTone("short.wav", 0.5));
        ASSERT_NE(view, nullptr);
        Click(*view, IDC_PLAY);
        ASSERT_TRUE(Heard(program.Listen(0.1)));

        Click(*view, IDC_LOOP);
        // Both controls now differ from what the sound uses; Stop must take up neither.
        Place(*view, IDC_VOLUME, QAbstractSlider::SliderToMinimum);
        Click(*view, IDC_STOP);
        EXPECT_TRUE(Silent(program.Listen(0.2).Slice(kFadeOutSeconds, 1.0)));
        // The view's members keep their old values although the box is ticked and the slider
        // stands at its minimum.
        EXPECT_EQ(view->m_bLoop, FALSE);
        EXPECT_EQ(view->m_nVolume, 0);

        Click(*view, IDC_PLAY);
        EXPECT_EQ(view->m_bLoop, TRUE);
        const StereoSignal resumed = program.Listen(1.0);
        EXPECT_TRUE(Heard(resumed.Slice(0.6, 0.4))) << "looping past the sound's end";
        // The slider still stands at -10000; had Play applied it, the sound would be inaudible.
        EXPECT_TRUE(Heard(resumed)) << "Play applies no slider: the volume is as it was";
    });
}

} // namespace
} // namespace docviewtest
