// The measuring helpers every sound test relies on: they must read known
// signals right before anything is judged by them.
#include "testkit/sound/offline_device.h"
#include "testkit/sound/signal_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace testkit {
namespace {

// Checks the measuring helpers against signals whose answers are known by arithmetic. Sine
// computes such tones without a device, and level, dominant frequency, onset and slicing are
// judged on them. The last two tests then turn the same helpers on what an OfflineDevice renders.
// Sine is silent until its delay has passed, and its 0.3 rad phase makes the tone begin at a
// nonzero sample.
Signal Sine(double frequency, double amplitude, double seconds, std::uint32_t rate = 48000, double delay = 0)
{
    Signal signal{rate, std::vector<double>(static_cast<std::size_t>(seconds * rate))};
    for (std::size_t i = 0; i < signal.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate - delay;
        signal.samples[i] = t < 0 ? 0 : amplitude * std::sin(2 * std::numbers::pi * frequency * t + 0.3);
    }
    return signal;
}

struct ToneCase {
    double frequency;
    double amplitude;
    double seconds;
};

class KnownTone : public testing::TestWithParam<ToneCase> {};

TEST_P(KnownTone, LevelAndFrequencyAreMeasured)
{
    const ToneCase tone = GetParam();
    const Signal signal = Sine(tone.frequency, tone.amplitude, tone.seconds);
    // A sine's RMS is its amplitude over the square root of 2 across whole or half cycles; the
    // 9876.5 Hz case stops after 2469.125 cycles, hence some tolerance.
    EXPECT_NEAR(Rms(signal), tone.amplitude / std::numbers::sqrt2, 0.002 * tone.amplitude);
    EXPECT_NEAR(RmsDb(signal), AmplitudeToDb(tone.amplitude) - 3.0103, 0.02);
    // Finer than a plain DFT bin: 57 Hz over 0.5 s falls halfway between bins 2 Hz apart, so the
    // strongest bin alone would be 1 Hz off.
    EXPECT_NEAR(DominantFrequency(signal), tone.frequency, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Tones, KnownTone,
                         testing::Values(ToneCase{1000, 0.5, 0.3}, ToneCase{1333.33, 0.25, 0.3},
                                         ToneCase{440, 1.0, 0.2}, ToneCase{57, 0.1, 0.5}, ToneCase{9876.5, 0.5, 0.25}));

TEST(DominantFrequency, PicksTheStrongerOfTwoTones)
{
    Signal mixed = Sine(700, 0.2, 0.3);
    const Signal louder = Sine(2300, 0.5, 0.3);
    for (std::size_t i = 0; i < mixed.samples.size(); ++i)
        mixed.samples[i] += louder.samples[i];
    EXPECT_NEAR(DominantFrequency(mixed), 2300, 0.5);
}

TEST(Onset, IsTheFirstSampleAboveTheThreshold)
{
    const Signal delayed = Sine(1000, 0.5, 0.3, 48000, 0.125);
    ASSERT_TRUE(OnsetSeconds(delayed).has_value());
    // Within ten frames at 48000 Hz; the tone starts at frame 6000 with 0.5 * sin(0.3), about
    // 0.15.
    EXPECT_NEAR(*OnsetSeconds(delayed), 0.125, 0.0002);
    EXPECT_FALSE(OnsetFrame(Sine(1000, 0.01, 0.1)).has_value());
}

TEST(Slice, CutsBySecondsAndStopsAtTheEnd)
{
    const Signal signal = Sine(1000, 0.5, 1.0);
    EXPECT_EQ(signal.Slice(0.25, 0.5).samples.size(), 24000u);
    // Just 0.1 s remains after 0.9 s, so 4800 samples come back, not 24000.
    EXPECT_EQ(signal.Slice(0.9, 0.5).samples.size(), 4800u);
    EXPECT_TRUE(signal.Slice(2.0, 0.5).samples.empty());
}

TEST(OfflineDevice, RendersAToneAtItsLevelAndFrequency)
{
    const OfflineDevice device(48000);
    const PcmFormat format{1, 44100, 16};
    // At 44100 Hz on a 48000 Hz device the tone is also resampled; lasting 1 s, it outlasts the
    // 0.5 s rendered without looping.
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000}, 0.5), DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    const StereoSignal heard = device.RenderSeconds(0.5);
    ASSERT_EQ(heard.left.samples.size(), 24000u);
    ASSERT_TRUE(OnsetSeconds(heard.left).has_value());
    EXPECT_LT(*OnsetSeconds(heard.left), 0.003);
    const StereoSignal steady = heard.Slice(0.1, 0.3);
    for (const Signal* channel : {&steady.left, &steady.right}) {
        EXPECT_NEAR(RmsDb(*channel), AmplitudeToDb(0.5) - 3.0103, 0.2);
        EXPECT_NEAR(DominantFrequency(*channel), 1000, 1.0);
    }
}

TEST(OfflineDevice, IsSilentWithNothingPlaying)
{
    const OfflineDevice device(44100);
    const StereoSignal heard = device.Render(4410);
    EXPECT_LT(RmsDb(heard.left), -80);
    EXPECT_LT(RmsDb(heard.right), -80);
}

} // namespace
} // namespace testkit
