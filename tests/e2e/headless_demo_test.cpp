// The headless demo that scripts/run starts where there is no desktop: it
// ends well, names its two files, and the mix it recorded holds the demo
// chord, all three notes of it, played by Sound > Play All.
#include "testkit/files/temporary_directory.h"
#include "testkit/harness/environment.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

constexpr double kChordNotes[] = {261.63, 329.63, 392.00};

TEST(HeadlessDemoTest, RecordsTheDemoSoundsPlayingTogetherAndTakesAPicture)
{
    const testkit::TemporaryDirectory output("corvale-headless-demo");
    const CommandResult run = RunCommand({E2E_HEADLESS_DEMO, output.Path().string()}, {}, Seconds(120));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto mix = output.Path() / "mix.wav";
    const auto picture = output.Path() / "corvale.png";
    EXPECT_NE(run.output.find(mix.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(picture.string()), std::string::npos) << run.output;
    EXPECT_GT(std::filesystem::file_size(picture), 0u);

    const Recording heard = ReadWaveRecording(mix);
    const auto sound = heard.Slice(*OnsetSeconds(heard, 0) + 0.5, *OnsetSeconds(heard, 0) + 1.5);
    for (double note : kChordNotes)
        EXPECT_GT(ToneAmplitude(sound, 0, note), 0.02) << note << " Hz";
}

} // namespace
} // namespace e2e
