// The Loop box: ticked, a short file plays on past its end; left unticked,
// it plays once and ends.
#include "res/resource.h"
#include "testkit/harness/sound_stretches.h"
#include "tests/e2e/program/corvale_test.h"

namespace e2e {
namespace {

constexpr double kToneHz = 440.0;
constexpr double kToneSeconds = 1.0;
constexpr Seconds kListenFor(3.5);

class LoopTest : public CorvaleTest {
protected:
    // Plays a one-second tone, ticking Loop first if asked, and gives the
    // stretches of sound heard over the next few seconds.
    std::vector<SoundStretch> PlayTone(bool loop)
    {
        StartWith({WriteTone("tone.wav", kToneHz, kToneSeconds)});
        LocateForm();
        const auto recorder = StartRecording();
        if (loop)
            ClickControl(IDC_LOOP);
        ClickControl(IDC_PLAY);
        Wait(kFirstSoundDelay + kListenFor);
        m_heard = recorder->Stop();
        return SoundStretches(m_heard);
    }

    Recording m_heard;
};

TEST_F(LoopTest, TickedTheSoundIsStillPlayingWellAfterItsLength)
{
    const auto stretches = PlayTone(true);
    ASSERT_EQ(stretches.size(), 1u) << "looping should play on without a gap";
    const SoundStretch& playing = stretches.front();
    EXPECT_GT(playing.Length(), kListenFor.count() - 0.5);
    // It is heard to the end of the recording, at the file's frequency.
    EXPECT_NEAR(playing.end, m_heard.Duration(), 0.1);
    EXPECT_NEAR(DominantFrequency(m_heard.Slice(playing.end - 1.0, playing.end), 0), kToneHz, 1.0);
}

TEST_F(LoopTest, UntickedTheSoundEndsAfterItsLength)
{
    const auto stretches = PlayTone(false);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_NEAR(stretches.front().Length(), kToneSeconds, 0.1);
    const Recording after = m_heard.Slice(stretches.front().end + 0.05, m_heard.Duration());
    EXPECT_GT(after.Duration(), 1.0);
    EXPECT_LT(RmsDb(after, 0), -70.0);
}

} // namespace
} // namespace e2e
