// The mixer form's sliders, dragged with the mouse and released: what each
// does to a playing tone, measured in the recording.
#include "res/resource.h"
#include "tests/e2e/program/corvale_test.h"

namespace e2e {
namespace {

constexpr double kToneHz = 1000.0;
constexpr double kToneSeconds = 30.0;
// DirectSound's speed of sound, in its distance units per second.
constexpr double kSpeedOfSound = 360.0;

struct Heard {
    double leftDb = 0;
    double rightDb = 0;
    double totalDb = 0;
    double frequency = 0;
};

class SlidersTest : public CorvaleTest {
protected:
    // Starts a long tone playing and listens to it once it is heard.
    void StartTone()
    {
        StartWith({WriteTone("tone.wav", kToneHz, kToneSeconds)});
        LocateForm();
        StartListening();
        ClickControl(IDC_PLAY);
        ListenOnceHeard(Sounding);
    }

    // The measures of every part listened to, in order.
    std::vector<Heard> Measure()
    {
        std::vector<Heard> measures;
        for (const Recording& part : HeardParts())
            measures.push_back({RmsDb(part, 0), RmsDb(part, 1), testkit::TotalRmsDb(StereoSignalOf(part)),
                                DominantFrequency(part, 1)});
        return measures;
    }
};

TEST_F(SlidersTest, PanReleasedFarRightLeavesTheToneInTheRightChannelOnly)
{
    StartTone();
    DragSliderFromMiddleTo(IDC_PAN, SliderEnd::Maximum);
    Listen(kChangeDelay);
    const auto measures = Measure();
    const Heard& centred = measures[0];
    const Heard& right = measures[1];

    EXPECT_NEAR(centred.leftDb, centred.rightDb, 0.5);
    EXPECT_GT(right.rightDb - right.leftDb, 40.0);
    // Pan only ever lowers the other side.
    EXPECT_NEAR(right.rightDb, centred.rightDb, 0.5);
}

TEST_F(SlidersTest, PositionXAtPlusThreeMovesTheToneRightAndFurtherAwayAndVelocityLowersItsPitch)
{
    StartTone();
    DragSliderFromMiddleTo(IDC_POSITION_X, SliderEnd::Maximum);
    Listen(kChangeDelay);
    DragSliderFromMiddleTo(IDC_VELOCITY_X, SliderEnd::Maximum);
    Listen(kChangeDelay);
    const auto measures = Measure();
    const Heard& atListener = measures[0];
    const Heard& toTheRight = measures[1];
    const Heard& movingAway = measures[2];

    EXPECT_NEAR(atListener.leftDb, atListener.rightDb, 0.5);
    EXPECT_GT(toTheRight.rightDb - toTheRight.leftDb, 40.0);
    // Three units away the tone is a third as loud on the right, 9.5 dB
    // quieter, and silent on the left: 12.6 dB below both sides at the
    // listener.
    EXPECT_NEAR(toTheRight.totalDb - atListener.totalDb, -12.55, 1.0);
    EXPECT_NEAR(toTheRight.frequency, kToneHz, 0.5);
    // Moving away from the listener at +3.00 units per second, along the
    // line from the listener at the origin to the tone at x = +3.00.
    EXPECT_NEAR(movingAway.frequency, kToneHz * kSpeedOfSound / (kSpeedOfSound + 3.0), 0.5);
    EXPECT_NEAR(movingAway.totalDb, toTheRight.totalDb, 0.5);
}

} // namespace
} // namespace e2e
