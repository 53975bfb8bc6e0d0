// A file named on the command line opens in its own window, and its Play
// and Stop buttons, clicked, start, silence and resume its sound.
#include "res/resource.h"
#include "testkit/harness/sound_stretches.h"
#include "tests/e2e/program/corvale_test.h"

namespace e2e {
namespace {

using PlaybackTest = CorvaleTest;

constexpr double kToneHz = 523.25;
constexpr double kToneSeconds = 4.0;
constexpr Seconds kPlayBeforeStop(2.0);
constexpr Seconds kStopped(1.5);

TEST_F(PlaybackTest, PlayGivesTheFilesToneStopSilencesItAndPlayAgainGoesOnWhereItStopped)
{
    const auto tone = WriteTone("tone.wav", kToneHz, kToneSeconds);
    StartWith({tone});
    LocateForm();
    const auto recorder = StartRecording();

    // Each click is given once the recording shows the one before took
    // effect; the second Play's sound is heard to its end.
    ClickControl(IDC_PLAY);
    ASSERT_TRUE(HeardAt(*recorder, Sounding)) << "Play gave no sound";
    Wait(kPlayBeforeStop);
    ClickControl(IDC_STOP);
    ASSERT_TRUE(HeardAt(*recorder, Silent)) << "Stop did not silence it";
    Wait(kStopped);
    ClickControl(IDC_PLAY);
    ASSERT_TRUE(HeardAt(*recorder, Sounding)) << "Play again gave no sound";
    ASSERT_TRUE(HeardAt(*recorder, Silent)) << "the sound did not end";
    const Recording heard = recorder->Stop();

    const auto stretches = SoundStretches(heard);
    ASSERT_EQ(stretches.size(), 2u) << "the sound should be heard twice, with silence between";
    for (const SoundStretch& stretch : stretches) {
        const Recording steady = heard.Slice(stretch.start + 0.1, stretch.end - 0.1);
        EXPECT_NEAR(DominantFrequency(steady, 0), kToneHz, 1.0);
        EXPECT_NEAR(DominantFrequency(steady, 1), kToneHz, 1.0);
    }
    const Recording stopped = heard.Slice(stretches[0].end + 0.05, stretches[1].start - 0.05);
    EXPECT_GT(stopped.Duration(), 1.0);
    EXPECT_LT(RmsDb(stopped, 0), -70.0);
    EXPECT_LT(RmsDb(stopped, 1), -70.0);
    // Played from where it stopped, the file is heard for its own length in
    // all; played from its start again, it would be heard longer.
    EXPECT_NEAR(SoundingSeconds(stretches), kToneSeconds, 0.15);
}

} // namespace
} // namespace e2e
