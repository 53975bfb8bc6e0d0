// Which buffers the device keeps upsampled for the engine, and the filter
// it upsamples them with, measured on its own.
#include "platform/dsound/band_limited_upsampler.h"
#include "platform/dsound/rate_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using dsound::BandLimitedUpsampler;
using dsound::RateConversion;

// A buffer's rate, channels and length in frames, and the conversion expected for it. The length
// matters because the upsampled copy holds frames × channels × factor samples, and that product is
// what the bound limits.
struct ConversionCase {
    const char* name;
    DWORD rate;
    unsigned channels;
    DWORD frames;
    bool userChoseResampler;
    // The factor, then whether the engine's sinc resampler is asked for. The factor is the
    // smallest that reaches 48000: 11025 × 4 is only 44100, so 5 is taken. Above half the output
    // rate it stays 1. At 8000 Hz mono, 2796202 frames make 16777212 samples and fit; one frame
    // more makes 16777218, and the engine's sinc takes over.
    RateConversion expected;
};

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, IsChosenByRateLengthAndTheUsersChoice)
{
    const ConversionCase& c = GetParam();
    dsound::SampleLayout layout;
    layout.channels = c.channels;
    layout.sampleRate = c.rate;
    layout.frames = c.frames;
    const RateConversion chosen = dsound::ChooseRateConversion(layout, 48000, c.userChoseResampler);
    EXPECT_EQ(chosen.upsampling, c.expected.upsampling);
    EXPECT_EQ(chosen.engineSinc, c.expected.engineSinc);
}

// 64 MiB of floats is 16,777,216 engine samples.
INSTANTIATE_TEST_SUITE_P(
    Buffers, Conversion,
    testing::Values(ConversionCase{"EightKilohertz", 8000, 1, 8000, false, {6, false}},
                    ConversionCase{"ElevenKilohertzToAboveTheOutputRate", 11025, 2, 8000, false, {5, false}},
                    ConversionCase{"TwentyTwoKilohertz", 22050, 1, 8000, false, {3, false}},
                    ConversionCase{"HalfTheOutputRate", 24000, 1, 8000, false, {2, false}},
                    ConversionCase{"AboveHalfTheOutputRate", 24001, 1, 8000, false, {1, false}},
                    ConversionCase{"CompactDiscRate", 44100, 2, 8000, false, {1, false}},
                    ConversionCase{"LowestRate", 100, 1, 100, false, {480, false}},
                    ConversionCase{"JustFitsTheBound", 8000, 1, 16777216 / 6, false, {6, false}},
                    ConversionCase{"TooLongForTheBound", 8000, 1, 16777216 / 6 + 1, false, {1, true}},
                    ConversionCase{"StereoHalvesTheBound", 8000, 2, 16777216 / 12 + 1, false, {1, true}},
                    ConversionCase{"TheUsersResamplerDecides", 8000, 1, 8000, true, {1, false}}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

struct FilterCase {
    const char* name;
    unsigned factor;
    // The tone's frequency against the source's rate.
    double frequency;
};

class Upsampler : public testing::TestWithParam<FilterCase> {};

// Against the tone itself at the upsampled rate: the same level within
// 0.05 dB, and whatever differs 80 dB below it; the source's own samples
// come through exactly.
TEST_P(Upsampler, KeepsATonesLevelAndShape)
{
    const FilterCase& c = GetParam();
    const BandLimitedUpsampler upsampler(c.factor);
    // Time is counted in source samples, so the same function makes both the filter's input and
    // the output it is compared with.
    const auto tone = [&](double t) { return std::sin(2 * std::numbers::pi * c.frequency * t + 0.3); };
    const std::size_t first = 200 * c.factor;
    const std::size_t count = 1000 * c.factor;
    // The window holds the source samples the filter needs around the wanted output, beginning at
    // source index start. WindowStart, WindowLength and Upsample must be given the same first
    // sample, or the input is shifted against the output.
    const long start = BandLimitedUpsampler::WindowStart(first, c.factor);
    std::vector<float> window(BandLimitedUpsampler::WindowLength(first, count, c.factor));
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<float>(tone(static_cast<double>(start + static_cast<long>(i))));
    std::vector<float> out(count);
    upsampler.Upsample(window.data(), first, count, out.data());

    double power = 0;
    double error = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Output sample n lies at n / factor in source time: with factor 6, sample 1203 is at
        // 200.5, halfway between two source samples.
        const double wanted = tone(static_cast<double>(first + i) / c.factor);
        power += out[i] * out[i];
        error += (out[i] - wanted) * (out[i] - wanted);
        // Every factor-th output falls on a source sample. The division is then exact, so wanted,
        // rounded to float, is the very value put in the window and can be compared for equality.
        if ((first + i) % c.factor == 0)
            ASSERT_EQ(out[i], static_cast<float>(wanted)) << "at output sample " << first + i;
    }
    // A sine of amplitude 1 has a mean square of one half, so count / 2 is the power of the full
    // tone and 0 dB. The 1000 source samples hold whole cycles of each tone in the table, 50 of
    // them at 0.05, so no partial cycle tilts the sum.
    EXPECT_NEAR(10 * std::log10(power / (count / 2.0)), 0.0, 0.05);
    EXPECT_LT(10 * std::log10(error / (count / 2.0)), -80.0);
}

// The last row takes the factor expected above for a 100 Hz buffer, and so compares 480000 output
// samples.
INSTANTIATE_TEST_SUITE_P(Tones, Upsampler,
                         testing::Values(FilterCase{"LowToneTwice", 2, 0.05},
                                         FilterCase{"KilohertzInEightSixTimes", 6, 0.125},
                                         FilterCase{"ThreeKilohertzInEightSixTimes", 6, 0.375},
                                         FilterCase{"TopOfThePassbandFiveTimes", 5, 0.4},
                                         FilterCase{"TopOfThePassbandAtTheLowestRate", 480, 0.4}),
                         [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

} // namespace
