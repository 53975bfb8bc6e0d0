// Buffers at a fraction of the device's rate, which the device keeps
// upsampled for the engine: they keep their level up to high tones, and
// every position, start, end, loop and pitch still counts in their own
// frames at their own rate.
#include "tests/dsound/listening.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsoundtest {
namespace {

constexpr PcmFormat kLowRate{1, 8000, 16};

// `seconds` of silence in `format` with a 1 kHz burst in it from
// `burstStart` for `burstLength` seconds.
std::vector<std::uint8_t> BurstSamples(const PcmFormat& format, double seconds, double burstStart, double burstLength)
{
    const std::size_t frameBytes = format.BlockAlign();
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(seconds * format.sampleRate) * frameBytes);
    const std::vector<std::uint8_t> burst = ToneSamples(format, burstLength, {1000});
    std::memcpy(samples.data() + static_cast<std::size_t>(burstStart * format.sampleRate) * frameBytes, burst.data(),
                burst.size());
    return samples;
}

// Onsets are found where the burst reaches a fifth of its amplitude, above
// the band-limited filter's ripples before it.
constexpr double kOnsetThreshold = 0.1;

std::optional<double> OnsetAfter(const Signal& heard, double start, double length)
{
    const auto onset = OnsetSeconds(heard.Slice(start, length), kOnsetThreshold);
    if (!onset)
        return std::nullopt;
    return start + *onset;
}

// A 0.25 s buffer with its burst from 62.5 ms to 125 ms, played once: the
// burst's onset, in seconds from Play.
std::optional<double> OneShotOnset(const OfflineDevice& device, const PcmFormat& format)
{
    const auto buffer = device.CreateBuffer(format, BurstSamples(format, 0.25, 0.0625, 0.0625));
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal once = device.RenderSeconds(0.4);
    EXPECT_TRUE(IsSilent(once.left.Slice(0.13, 0.27)));
    EXPECT_EQ(Status(buffer.get()), 0u);
    return OnsetAfter(once.left, 0, 0.25);
}

TEST(LowRateBuffer, StartsEndsAndLoopsOnItsOwnFrames)
{
    const OfflineDevice device;
    // Heard as the same burst at the device's own rate is, to the device's
    // frame.
    const auto onset = OneShotOnset(device, kLowRate);
    const auto deviceRateOnset = OneShotOnset(device, {1, device.SampleRate(), 16});
    ASSERT_TRUE(onset && deviceRateOnset);
    EXPECT_NEAR(*onset, *deviceRateOnset, 1.5 / device.SampleRate());

    const auto buffer = device.CreateBuffer(kLowRate, BurstSamples(kLowRate, 0.25, 0.0625, 0.0625));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const StereoSignal looping = device.RenderSeconds(1.3);
    const auto first = OnsetAfter(looping.left, 0, 0.25);
    ASSERT_TRUE(first);
    for (int loop = 1; loop < 5; ++loop) {
        SCOPED_TRACE(loop);
        const auto later = OnsetAfter(looping.left, loop * 0.25, 0.25);
        ASSERT_TRUE(later);
        // To the device's frame: the loop lasts exactly the buffer's 2000
        // frames at 8 kHz.
        EXPECT_NEAR(*later - *first, loop * 0.25, 1.5 / device.SampleRate());
    }
}

// 0.2 s of 400 Hz, then 0.2 s of 1200 Hz.
std::vector<std::uint8_t> TwoToneSamples()
{
    std::vector<std::uint8_t> samples = ToneSamples(kLowRate, 0.2, {400});
    const std::vector<std::uint8_t> second = ToneSamples(kLowRate, 0.2, {1200});
    samples.insert(samples.end(), second.begin(), second.end());
    return samples;
}

TEST(LowRateBuffer, StopsAndResumesAtItsOwnFrame)
{
    const OfflineDevice device;
    const auto buffer = device.CreateBuffer(kLowRate, TwoToneSamples());
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    device.RenderSeconds(0.1);
    ASSERT_EQ(buffer->Stop(), DS_OK);

    // The write cursor of the stopped buffer stands 0.1 s in: 800 frames,
    // 1600 of its bytes.
    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, 6400, &first, &firstBytes, &second, &secondBytes, DSBLOCK_FROMWRITECURSOR), DS_OK);
    EXPECT_EQ(secondBytes, 1600u);
    ASSERT_EQ(buffer->Unlock(first, 0, second, 0), DS_OK);

    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal heard = device.RenderSeconds(0.4);
    EXPECT_NEAR(DominantFrequency(heard.left.Slice(0.01, 0.08)), 400, 2);
    EXPECT_NEAR(DominantFrequency(heard.left.Slice(0.12, 0.16)), 1200, 2);
    EXPECT_TRUE(IsSilent(heard.left.Slice(0.31, 0.09)));
}

// The largest difference between the signal and itself one `period` of
// frames later: 0 for a tone of exactly that period, whatever its phase.
double LargestChangeOverAPeriod(const Signal& signal, std::size_t period)
{
    double largest = 0;
    for (std::size_t i = period; i < signal.samples.size(); ++i)
        largest = std::max(largest, std::abs(signal.samples[i] - signal.samples[i - period]));
    return largest;
}

// A looping tone of whole periods plays on through the loop's seam
// unchanged; the same buffer played once falls silent at its end.
TEST(LowRateBuffer, LoopsWithoutASeamAndEndsCleanly)
{
    const OfflineDevice device;
    ASSERT_EQ(device.SampleRate() % 3000, 0u);
    // 300 whole periods of 3 kHz, each 16 of the device's frames.
    const auto buffer = device.CreateBuffer(kLowRate, ToneSamples(kLowRate, 0.1, {3000}));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const StereoSignal heard = device.RenderSeconds(0.5);
    // Four seams, to within the 16-bit output's rounding.
    EXPECT_LT(LargestChangeOverAPeriod(heard.left.Slice(0.05, 0.4), device.SampleRate() / 3000), 0.001);

    ASSERT_EQ(buffer->Stop(), DS_OK);
    const auto once = device.CreateBuffer(kLowRate, ToneSamples(kLowRate, 0.1, {3000}));
    ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
    const StereoSignal ended = device.RenderSeconds(0.2);
    EXPECT_NEAR(RmsDb(ended.left.Slice(0.05, 0.04)), kToneDb, 0.5);
    EXPECT_TRUE(IsSilent(ended.left.Slice(0.103, 0.09)));
}

TEST(LowRateBuffer, DopplerShiftsItsPitch)
{
    const OfflineDevice device;
    const auto buffer = device.CreateBuffer(kLowRate, ToneSamples(kLowRate, 1.0, {1000}));
    const auto buffer3D = Query3D(buffer.get());
    ASSERT_TRUE(buffer3D);
    // At distance 1 ahead, coming closer at 90 units per second: 360 / 270.
    ASSERT_EQ(buffer3D->SetPosition(0, 0, 1, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(buffer3D->SetVelocity(0, 0, -90, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_NEAR(DominantFrequency(device.RenderSeconds(0.5).left.Slice(0.05, 0.4)), 1000 * 360.0 / 270, 2);
}

// What the program writes into a playing buffer is heard, at its level.
TEST(LowRateBuffer, TakesSamplesWrittenWhileItPlays)
{
    const OfflineDevice device;
    const auto buffer = device.CreateBuffer(kLowRate, std::vector<std::uint8_t>(8000, 0));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_TRUE(IsSilent(device.RenderSeconds(0.1).left));

    const std::vector<std::uint8_t> tone = ToneSamples(kLowRate, 0.5, {3000});
    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, 8000, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    ASSERT_EQ(firstBytes, 8000u);
    std::memcpy(first, tone.data(), firstBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, second, 0), DS_OK);
    EXPECT_NEAR(RmsDb(device.RenderSeconds(0.3).left.Slice(0.05, 0.2)), kToneDb, 0.5);
}

// A buffer whose upsampled copy would take more than the device allows
// (here 6 minutes of 8 kHz) is kept as it is and mixed by the engine's
// longest sinc: better than its linear resampler, if not quite as well.
TEST(LowRateBuffer, TooLongToUpsampleStillKeepsMostOfAHighTone)
{
    const OfflineDevice device;
    const auto buffer = device.CreateBuffer(kLowRate, ToneSamples(kLowRate, 360, {3000}));
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_NEAR(RmsDb(device.RenderSeconds(0.4).left.Slice(0.1, 0.25)), kToneDb - 0.61, 0.3);
}

} // namespace
} // namespace dsoundtest
