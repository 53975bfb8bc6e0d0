// Playing as heard: where a buffer plays from after Stop, the end of a
// one-shot, looping, and the looping choice made at each start.
#include "tests/dsound/listening.h"

namespace dsoundtest {
namespace {

// 0.2 s of 400 Hz followed by 0.2 s of 1200 Hz, at the device's own rate, so
// that what is heard tells where in the buffer the device is.
constexpr double kPartSeconds = 0.2;
constexpr double kFirstTone = 400;
constexpr double kSecondTone = 1200;

class Playback : public testing::Test {
protected:
    Playback()
    {
        const PcmFormat format{1, 48000, 16};
        std::vector<std::uint8_t> samples = ToneSamples(format, kPartSeconds, {kFirstTone});
        const std::vector<std::uint8_t> second = ToneSamples(format, kPartSeconds, {kSecondTone});
        samples.insert(samples.end(), second.begin(), second.end());
        m_buffer = m_device.CreateBuffer(format, samples, DSBCAPS_CTRLVOLUME);
    }

    // The frequency heard from `start` for `length` seconds of `heard`.
    static double ToneAt(const StereoSignal& heard, double start, double length)
    {
        return DominantFrequency(heard.left.Slice(start, length));
    }

    static bool SilentAt(const StereoSignal& heard, double start, double length)
    {
        return IsSilent(heard.left.Slice(start, length));
    }

    OfflineDevice m_device;
    ComRef<IDirectSoundBuffer> m_buffer;
};

TEST_F(Playback, NewBufferIsStoppedAndSilent)
{
    EXPECT_EQ(Status(m_buffer.get()), 0u);
    EXPECT_TRUE(SilentAt(m_device.RenderSeconds(0.1), 0, 0.1));
}

TEST_F(Playback, StopThenPlayResumesWhereItStopped)
{
    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(m_buffer.get()), DSBSTATUS_PLAYING);
    m_device.RenderSeconds(0.1);
    ASSERT_EQ(m_buffer->Stop(), DS_OK);
    EXPECT_EQ(Status(m_buffer.get()), 0u);
    EXPECT_TRUE(SilentAt(m_device.RenderSeconds(0.1), 0.005, 0.095));

    // 0.1 s of the first tone were left, then the second tone, then the end.
    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal heard = m_device.RenderSeconds(0.4);
    EXPECT_NEAR(ToneAt(heard, 0.01, 0.08), kFirstTone, 2);
    EXPECT_NEAR(ToneAt(heard, 0.12, 0.16), kSecondTone, 2);
    EXPECT_TRUE(SilentAt(heard, 0.31, 0.09));
    EXPECT_EQ(Status(m_buffer.get()), 0u);
}

TEST_F(Playback, OneShotEndsClearsPlayingAndNextPlayStartsOver)
{
    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal heard = m_device.RenderSeconds(0.5);
    EXPECT_FALSE(SilentAt(heard, 0.37, 0.02));
    EXPECT_TRUE(SilentAt(heard, 0.41, 0.09));
    EXPECT_EQ(Status(m_buffer.get()), 0u);
    // Stopping a buffer that has ended changes nothing.
    ASSERT_EQ(m_buffer->Stop(), DS_OK);

    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal again = m_device.RenderSeconds(0.1);
    EXPECT_NEAR(ToneAt(again, 0.01, 0.08), kFirstTone, 2);
    EXPECT_EQ(Status(m_buffer.get()), DSBSTATUS_PLAYING);
}

TEST_F(Playback, LoopingBufferWrapsWithoutAGap)
{
    ASSERT_EQ(m_buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(m_buffer.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    const StereoSignal heard = m_device.RenderSeconds(1.0);
    EXPECT_NEAR(ToneAt(heard, 0.41, 0.18), kFirstTone, 2);
    EXPECT_NEAR(ToneAt(heard, 0.61, 0.18), kSecondTone, 2);
    for (double start = 0.01; start < 0.99; start += 0.01)
        EXPECT_FALSE(SilentAt(heard, start, 0.01)) << "at " << start << " s";
    EXPECT_EQ(Status(m_buffer.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    ASSERT_EQ(m_buffer->Stop(), DS_OK);
    EXPECT_EQ(Status(m_buffer.get()), 0u);
}

struct StartCase {
    const char* name;
    DWORD firstFlags;
    bool stopBetween;
    DWORD secondFlags;
    bool loops;
};

class LoopingChoice : public Playback, public testing::WithParamInterface<StartCase> {};

// The second Play comes 0.1 s in; a one-shot then ends 0.3 s later.
TEST_P(LoopingChoice, IsMadeWhenTheBufferStarts)
{
    const StartCase start = GetParam();
    ASSERT_EQ(m_buffer->Play(0, 0, start.firstFlags), DS_OK);
    m_device.RenderSeconds(0.1);
    if (start.stopBetween) {
        ASSERT_EQ(m_buffer->Stop(), DS_OK);
    }
    ASSERT_EQ(m_buffer->Play(0, 0, start.secondFlags), DS_OK);

    const StereoSignal heard = m_device.RenderSeconds(0.6);
    if (start.loops) {
        EXPECT_NEAR(ToneAt(heard, 0.31, 0.18), kFirstTone, 2);
        EXPECT_EQ(Status(m_buffer.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    } else {
        EXPECT_TRUE(SilentAt(heard, 0.31, 0.28));
        EXPECT_EQ(Status(m_buffer.get()), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, LoopingChoice,
                         testing::Values(StartCase{"LoopRequestWhileOneShotPlays", 0, false, DSBPLAY_LOOPING, false},
                                         StartCase{"OneShotRequestWhileLooping", DSBPLAY_LOOPING, false, 0, true},
                                         StartCase{"LoopingStoppedThenOneShot", DSBPLAY_LOOPING, true, 0, false},
                                         StartCase{"OneShotStoppedThenLooping", 0, true, DSBPLAY_LOOPING, true}),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(Playback, ReleasingAPlayingBufferSilencesIt)
{
    ASSERT_EQ(m_buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    m_device.RenderSeconds(0.05);
    m_buffer.reset();
    EXPECT_TRUE(SilentAt(m_device.RenderSeconds(0.1), 0.005, 0.095));
}

TEST_F(Playback, BuffersMixTogether)
{
    const PcmFormat format{1, 48000, 16};
    auto other = m_device.CreateBuffer(format, ToneSamples(format, 1.0, {3000}), DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(other->SetVolume(-600), DS_OK);
    ASSERT_EQ(m_buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(other->Play(0, 0, 0), DS_OK);

    const Signal heard = m_device.RenderSeconds(0.3).left.Slice(0.05, 0.1);
    // Two uncorrelated tones at 0 and -6 dB add their powers: +0.97 dB.
    EXPECT_NEAR(RmsDb(heard), kToneDb + 0.97, 0.3);
}

// Each device's buffers live in its own engine: making and changing a buffer
// on one device while another is open reaches the right one.
TEST(Devices, EachMixesOnlyItsOwnBuffers)
{
    const OfflineDevice first(48000);
    const OfflineDevice second(44100);
    const PcmFormat format{1, 44100, 16};
    auto low = first.CreateBuffer(format, ToneSamples(format, 1.0, {1000}), DSBCAPS_CTRLVOLUME);
    auto high = second.CreateBuffer(format, ToneSamples(format, 1.0, {3000}), DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(low->SetVolume(-600), DS_OK);
    ASSERT_EQ(high->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(low->Play(0, 0, 0), DS_OK);

    const Signal heardFirst = first.RenderSeconds(0.3).left.Slice(0.05, 0.2);
    const Signal heardSecond = second.RenderSeconds(0.3).left.Slice(0.05, 0.2);
    EXPECT_NEAR(DominantFrequency(heardFirst), 1000, 1);
    EXPECT_NEAR(RmsDb(heardFirst), kToneDb - 6, 0.2);
    EXPECT_NEAR(DominantFrequency(heardSecond), 3000, 1);
    EXPECT_NEAR(RmsDb(heardSecond), kToneDb, 0.2);
}

} // namespace
} // namespace dsoundtest
