/*
 * Checks the sound server harness that the other end-to-end tests build on: a known tone is played
 * into a private server, recorded from it and measured. The tests cover separate channels, OpenAL
 * as a client, two servers side by side, and a server that is out of reach or has ended. Clients
 * find a server only through the environment they are given, so each test picks its server by the
 * environment it passes.
 */
#include "testkit/harness/environment.h"
#include "tests/e2e/artifacts.h"

#include "testkit/sound/wavefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

namespace e2e {
namespace {

// As a fraction of full scale: 0.001 is -60 dB.
constexpr double kSilence = 0.001;

// Amplitudes are fractions of full scale, from 0 to 1.
struct StereoTone {
    double leftFrequency;
    double leftAmplitude;
    double rightFrequency;
    double rightAmplitude;
    double seconds;
};

// Writes interleaved 16-bit frames, left sample first.
void WriteStereoTone(const std::filesystem::path& path, const StereoTone& tone)
{
    const int rate = SoundServer::kSampleRate;
    const auto frames = static_cast<std::size_t>(tone.seconds * rate);
    std::vector<std::uint8_t> bytes;
    const auto put = [&bytes](double value) {
        // The value must lie within -1 to 1 to fit 16 bits. For example, 0.5 gives 16383.5,
        // rounded to 16384 (0x4000) and stored low byte first as 00 40.
        const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767)));
        bytes.push_back(static_cast<std::uint8_t>(sample));
        bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
    };
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        put(tone.leftAmplitude * std::sin(2 * std::numbers::pi * tone.leftFrequency * t));
        put(tone.rightAmplitude * std::sin(2 * std::numbers::pi * tone.rightFrequency * t));
    }
    testkit::WaveFormat format;
    format.channels = 2;
    format.sampleRate = rate;
    // Two channels of two bytes each.
    format.blockAlign = 4;
    testkit::WriteWave(path, format, bytes);
}

void Pause(double seconds)
{
    std::this_thread::sleep_for(Seconds(seconds));
}

// Returns once paplay has ended, so the whole file has been handed over by then.
void PlayInto(const SoundServer& server, const std::filesystem::path& wave)
{
    RunChecked({"paplay", "--device=" + server.SinkName(), wave.string()}, server.ClientEnvironment(), Seconds(30));
}

class SoundServerTest : public ::testing::Test {
protected:
    std::filesystem::path m_artifacts = ArtifactDirectory();
    SoundServer m_server;
};

TEST_F(SoundServerTest, RecordsWhatIsPlayedIntoTheSinkChannelByChannel)
{
    const StereoTone tone{440, 0.5, 1000, 0.25, 1.0};
    WriteStereoTone(m_artifacts / "tone.wav", tone);

    Recorder recorder(m_server, m_artifacts / "recording.wav");
    // Leaves silence ahead of the tone for the `before` slice to measure.
    Pause(0.3);
    // Read before paplay starts, so the onset may come later by the client's start-up time; the
    // checks below allow a second for it.
    const double playedAt = recorder.Elapsed();
    PlayInto(m_server, m_artifacts / "tone.wav");
    Pause(0.3);
    const Recording recording = recorder.Stop();

    ASSERT_EQ(recording.channels, 2);
    ASSERT_EQ(recording.sampleRate, SoundServer::kSampleRate);
    // The onset is dereferenced from here on, hence the ASSERT.
    const auto onset = OnsetSeconds(recording, 0, 0.05);
    ASSERT_TRUE(onset) << "nothing was recorded";
    // The clock and the recording agree on when the tone began.
    EXPECT_GE(*onset, playedAt - 0.05);
    EXPECT_LE(*onset, playedAt + 1.0);

    const Recording before = recording.Slice(0, *onset - 0.01);
    // Trims 0.1 s at both ends to keep the tone's edges out: the 1.0 s tone is measured from 0.1
    // to 0.9 s after its onset.
    const Recording during = recording.Slice(*onset + 0.1, *onset + tone.seconds - 0.1);
    const Recording after = recording.Slice(*onset + tone.seconds + 0.05, recording.Duration());
    // Without enough audio in these slices, the silence checks would prove nothing.
    ASSERT_GT(before.Duration(), 0.1);
    ASSERT_GT(after.Duration(), 0.1);
    for (int channel : {0, 1}) {
        EXPECT_LT(Rms(before, channel), kSilence) << "channel " << channel;
        EXPECT_LT(Rms(after, channel), kSilence) << "channel " << channel;
    }
    EXPECT_NEAR(DominantFrequency(during, 0), tone.leftFrequency, 1.0);
    EXPECT_NEAR(DominantFrequency(during, 1), tone.rightFrequency, 1.0);
    // A sine's RMS is its amplitude divided by the square root of 2: 0.5 gives about 0.354, and
    // 0.25 about 0.177.
    EXPECT_NEAR(Rms(during, 0), tone.leftAmplitude / std::numbers::sqrt2, 0.02);
    EXPECT_NEAR(Rms(during, 1), tone.rightAmplitude / std::numbers::sqrt2, 0.01);
    EXPECT_NEAR(ToneAmplitude(during, 0, tone.leftFrequency), tone.leftAmplitude, 0.03);
    // The right channel's tone must not leak into the left.
    EXPECT_LT(ToneAmplitude(during, 0, tone.rightFrequency), kSilence);
}

TEST_F(SoundServerTest, OpenAlFindsTheServerThroughItsClientEnvironment)
{
    Recorder recorder(m_server, m_artifacts / "recording.wav");
    ChildOptions options;
    options.args = {E2E_OPENAL_TONE, "660", "1.0"};
    options.environment = m_server.ClientEnvironment();
    ChildProcess client(options);
    ASSERT_EQ(client.WaitForExit(Seconds(30)), 0);
    // Lets the last of the sound reach the recorder after the client has exited.
    Pause(0.2);
    const Recording recording = recorder.Stop();

    const auto onset = OnsetSeconds(recording, 0, 0.05);
    ASSERT_TRUE(onset) << "OpenAL played nothing into the sink";
    const Recording during = recording.Slice(*onset + 0.1, *onset + 0.8);
    for (int channel : {0, 1}) {
        EXPECT_NEAR(DominantFrequency(during, channel), 660, 1.0) << "channel " << channel;
        EXPECT_GT(Rms(during, channel), 0.1) << "channel " << channel;
    }
}

TEST(SoundServersTest, EachHearsOnlyItsOwnClients)
{
    const auto artifacts = ArtifactDirectory();
    WriteStereoTone(artifacts / "tone.wav", {500, 0.5, 500, 0.5, 0.5});
    SoundServer first("e2e_first");
    SoundServer second("e2e_second");
    // Declared after the servers, so the recorders are destroyed first.
    Recorder firstRecorder(first, artifacts / "first.wav");
    Recorder secondRecorder(second, artifacts / "second.wav");
    // No --device is given: the environment alone decides which server gets the tone.
    RunChecked({"paplay", (artifacts / "tone.wav").string()}, first.ClientEnvironment(), Seconds(30));
    Pause(0.1);
    const Recording heard = firstRecorder.Stop();
    const Recording unheard = secondRecorder.Stop();

    ASSERT_GT(heard.Duration(), 0.5);
    // Shows that the second recorder was running, so its silence is not just an empty recording.
    ASSERT_GT(unheard.Duration(), 0.5);
    EXPECT_GT(Rms(heard, 0), 0.1);
    EXPECT_LT(Rms(unheard, 0), kSilence);
}

TEST(SoundServersTest, NoServerIsReachableWithoutOne)
{
    // A server is up during these checks, so they fail to connect because of the environment and
    // not for want of a server.
    const SoundServer running;
    EXPECT_NE(RunCommand({"pactl", "info"}, NoSoundServerEnvironment()).exitCode, 0);
    // What the program meets at start-up with no sound server: OpenAL
    // opens no device.
    EXPECT_EQ(RunCommand({E2E_OPENAL_TONE, "440", "0.1"}, NoSoundServerEnvironment()).exitCode, 2);
}

TEST(SoundServersTest, AServerEndsWithItsOwner)
{
    // Kept outside the block so that the same environment can be tried again after the server is
    // destroyed.
    Environment client;
    {
        const SoundServer server;
        client = server.ClientEnvironment();
        // Proves that the environment worked, so the later failure comes from the server's end.
        ASSERT_EQ(RunCommand({"pactl", "info"}, client).exitCode, 0);
    }
    EXPECT_NE(RunCommand({"pactl", "info"}, client).exitCode, 0);
}

} // namespace
} // namespace e2e
