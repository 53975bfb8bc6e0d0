/*
 * Measures the generated demo sounds, so that a change to their generator shows up as a wrong
 * pitch, balance, beat or length. Each of the first three tests reads one built file, checks its
 * format and then measures slices of it by tone, dominant frequency or loudness. The last one runs
 * the generator again into a scratch folder and compares its files with the built ones.
 */
#include "testkit/files/temporary_directory.h"
#include "testkit/harness/child_process.h"
#include "testkit/harness/recording_measures.h"
#include "testkit/harness/text_file.h"
#include "testkit/harness/wave_recording.h"
#include "tests/e2e/artifacts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace e2e {
namespace {

Recording Demo(const std::string& name)
{
    return ReadWaveRecording(DemoSoundsDirectory() / name);
}

TEST(DemoSoundsTest, TheChordIsAStereoCMajorTriad)
{
    const Recording chord = Demo("chord.wav");
    ASSERT_EQ(chord.channels, 2);
    EXPECT_EQ(chord.bitsPerSample, 16);
    EXPECT_GE(chord.Duration(), 2.0);
    // One second from the middle, which keeps the chord's start and end out of the measurement.
    const Recording middle = chord.Slice(0.5, 1.5);
    for (int channel : {0, 1}) {
        for (double note : {261.63, 329.63, 392.00})
            EXPECT_GT(ToneAmplitude(middle, channel, note), 0.1) << note << " Hz, channel " << channel;
        // One note below the triad, one between C and E and one above G: each must stay under a
        // tenth of the level asked of the chord's own notes.
        for (double outside : {220.0, 293.66, 440.0})
            EXPECT_LT(ToneAmplitude(middle, channel, outside), 0.01) << outside << " Hz, channel " << channel;
    }
    // E leans left and G right.
    EXPECT_GT(ToneAmplitude(middle, 0, 329.63), 1.3 * ToneAmplitude(middle, 1, 329.63));
    EXPECT_GT(ToneAmplitude(middle, 1, 392.00), 1.3 * ToneAmplitude(middle, 0, 392.00));
}

TEST(DemoSoundsTest, TheSweepRisesFrom200HzTo2kHzAnOctaveAtATime)
{
    const Recording sweep = Demo("sweep.wav");
    ASSERT_EQ(sweep.channels, 1);
    EXPECT_EQ(sweep.bitsPerSample, 16);
    ASSERT_NEAR(sweep.Duration(), 3.0, 0.01);
    // Exponential: 200 Hz · 10^(t / 3 s).
    constexpr double kWindow = 0.1;
    // The pitch climbs by about 8 percent within a window, so it is compared with the value at the
    // window's centre. The first window is centred on 0.1 s, where 200 · 10^(0.1 / 3) gives about
    // 216 Hz.
    for (double start = 0.05; start + kWindow <= 2.95; start += 0.25) {
        const double centre = start + kWindow / 2;
        const double expected = 200 * std::pow(10.0, centre / 3.0);
        EXPECT_NEAR(DominantFrequency(sweep.Slice(start, start + kWindow), 0), expected, 0.03 * expected)
            << "at " << centre << " s";
    }
}

TEST(DemoSoundsTest, TheClicksKeepTheBeatAcrossTheLoop)
{
    const Recording clicks = Demo("clicks.wav");
    ASSERT_EQ(clicks.channels, 1);
    EXPECT_EQ(clicks.bitsPerSample, 8);
    constexpr double kBeat = 0.5;
    // The length must be exactly four beats: a looped file starts again at its end, and any excess
    // would delay the next first beat.
    ASSERT_NEAR(clicks.Duration(), 4 * kBeat, 0.001);
    std::vector<double> peaks;
    for (int beat = 0; beat < 4; ++beat) {
        const Recording stretch = clicks.Slice(beat * kBeat, (beat + 1) * kBeat);
        // Counted from the start of the slice, which is the beat itself, so the same 5 ms limit
        // holds for all four beats.
        const auto onset = OnsetSeconds(stretch, 0, 0.05);
        ASSERT_TRUE(onset) << "beat " << beat;
        EXPECT_LT(*onset, 0.005) << "beat " << beat;
        // Between clicks: silence, up to the next beat and the loop's end.
        EXPECT_LT(Rms(stretch.Slice(0.1, kBeat), 0), 0.01) << "beat " << beat;
        // The loudness of the click's first 30 ms, not its highest sample.
        peaks.push_back(Rms(stretch.Slice(0, 0.03), 0));
    }
    EXPECT_GT(peaks[0], 1.3 * peaks[1]) << "the first beat is accented";
    EXPECT_NEAR(peaks[1], peaks[2], 0.01);
    EXPECT_NEAR(peaks[2], peaks[3], 0.01);
}

TEST(DemoSoundsTest, EveryRunWritesTheSameBytes)
{
    const testkit::TemporaryDirectory again("corvale-demo");
    RunChecked({E2E_DEMO_SOUNDS_GENERATOR, again.Path().string()});
    for (const char* name : {"chord.wav", "sweep.wav", "clicks.wav"}) {
        const auto built = ReadTextFile(DemoSoundsDirectory() / name);
        // Two empty results would compare equal and prove nothing.
        ASSERT_FALSE(built.empty()) << name;
        // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
        EXPECT_TRUE(built == ReadTextFile(again.Path() / name)) << name;
    }
}

} // namespace
} // namespace e2e
