// Real wave files loaded into the offline device and heard: pitch, level and
// channels of what plays, and what Play, Stop and deletion do to the sound.
#include "sound/soundbuffer.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/sound/wavefile.h"
#include "tests/sound/messagerecorder.h"

#include "testkit/sound/offline_device.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace soundtest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::DominantFrequency;
using testkit::PcmFormat;
using testkit::RmsDb;
using testkit::Signal;
using testkit::StereoSignal;

// Quieter than this on both channels counts as silence.
constexpr double kSilenceDb = -60;
// A sound stopped while loud fades out over about a millisecond instead of
// clicking; silence is measured after this.
constexpr double kFadeOutSeconds = 0.01;

// One channel still sounding is enough to make this false.
bool Silent(const StereoSignal& heard)
{
    return RmsDb(heard.left) < kSilenceDb && RmsDb(heard.right) < kSilenceDb;
}

// The format tag is left at testkit::WaveFormat's default. The block align is computed from the
// format, so a header that must disagree with itself, as in RefusedHeader's cases, spells out its
// fields instead.
testkit::WaveFormat WaveFormatOf(const PcmFormat& format)
{
    return {.channels = format.channels,
            .sampleRate = format.sampleRate,
            .blockAlign = format.BlockAlign(),
            .bitsPerSample = format.bitsPerSample};
}

// A test's sounds are locals of its body, so they are deleted before the device, which is a member
// of the fixture. Keep it that way: each sound is handed the device's pointer when it is made.
class PlaybackTest : public ::testing::Test {
protected:
    // The counter gives each file its own name (sound0.wav, sound1.wav), so a second load in one
    // test does not overwrite the first file.
    std::unique_ptr<CSoundBuffer> Load(const PcmFormat& format, const Bytes& samples)
    {
        const auto path = m_dir / ("sound" + std::to_string(m_nFiles++) + ".wav");
        testkit::WriteWave(path, WaveFormatOf(format), samples);
        return LoadPath(path.string());
    }

    std::unique_ptr<CSoundBuffer> LoadPath(const std::string& path)
    {
        return std::make_unique<CSoundBuffer>(path.c_str(), m_device.Device(), testkit::kAllControls);
    }

    // Successive calls carry on with the same playback: 0.3 s rendered before a Stop puts the
    // resume point at 0.3 s. Adding or lengthening a render therefore shifts the later windows of
    // its test.
    StereoSignal Render(double seconds) { return m_device.RenderSeconds(seconds); }

    testkit::TemporaryDirectory m_dir{"corvale-sound"};
    MessageRecorder m_messages;
    testkit::OfflineDevice m_device;
    int m_nFiles = 0;
};

// ---- Real files, heard -----------------------------------------------------

struct FileCase {
    const char* name;
    PcmFormat format;
    // A mono file is heard on both sides, so its cases name the same pitch twice.
    double leftHz;
    double rightHz;
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealFile : public PlaybackTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(RealFile, LoadsAndPlaysAudiblyAtItsPitch)
{
    const FileCase& c = GetParam();
    auto sound = Load(c.format, testkit::ToneSamples(c.format, 1.0, {c.leftHz, c.rightHz}));
    ASSERT_NE(sound->m_pBuffer, nullptr);
    EXPECT_NE(sound->m_p3DBuffer, nullptr);
    EXPECT_TRUE(m_messages.Texts().empty());

    // Loading alone must not start the sound.
    EXPECT_TRUE(Silent(Render(0.05)));
    ASSERT_EQ(sound->Play(0), 1);
    // Slice takes a start and a length: this keeps 0.05 s to 0.55 s, clear of the start and well
    // inside the one-second file.
    const StereoSignal steady = Render(0.6).Slice(0.05, 0.5);

    // Each side carries its own tone at the file's pitch, clearly heard (the
    // source tones are half scale, -9 dB).
    for (const auto& [channel, hz, otherHz] :
         {std::tuple{&steady.left, c.leftHz, c.rightHz}, std::tuple{&steady.right, c.rightHz, c.leftHz}}) {
        EXPECT_NEAR(DominantFrequency(*channel), hz, 1.0);
        EXPECT_GT(RmsDb(*channel), -18);
        EXPECT_LT(RmsDb(*channel), -6);
        // The other side's tone must stay under a hundredth of the amplitude, 40 dB down. Mono
        // cases skip this, since both sides share one tone.
        if (otherHz != hz) {
            EXPECT_LT(testkit::ToneAmplitude(*channel, otherHz), 0.01 * testkit::ToneAmplitude(*channel, hz));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RealFile,
                         ::testing::Values(FileCase{"Mono8Bit11025", {1, 11025, 8}, 300, 300},
                                           FileCase{"Mono16Bit22050", {1, 22050, 16}, 440, 440},
                                           FileCase{"Stereo16Bit44100", {2, 44100, 16}, 500, 1250}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Play, Stop and deletion, heard -----------------------------------------

const PcmFormat kMono16{1, 22050, 16};

TEST_F(PlaybackTest, LoopRequestWhilePlayingOnceThroughStaysOnceThrough)
{
    // Of the 0.3 s of tone, 0.1 s is rendered before the loop request, which leaves 0.2 s. The
    // window from 0 to 0.15 s must still sound, and the one from 0.25 to 0.5 s must be silent,
    // where a loop would be heard.
    auto sound = Load(kMono16, testkit::ToneSamples(kMono16, 0.3, {440}));

    ASSERT_EQ(sound->Play(0), 1);
    EXPECT_FALSE(Silent(Render(0.1)));
    EXPECT_EQ(sound->Play(DSBPLAY_LOOPING), 1);
    const StereoSignal rest = Render(0.5);
    EXPECT_FALSE(Silent(rest.Slice(0.0, 0.15)));
    EXPECT_TRUE(Silent(rest.Slice(0.25, 0.25)));

    // Once it has ended, the loop request takes effect at the next start.
    ASSERT_EQ(sound->Play(DSBPLAY_LOOPING), 1);
    // The window from 0.7 s to 1 s lies past two full lengths of the file, so sound there proves
    // that it loops.
    EXPECT_FALSE(Silent(Render(1.0).Slice(0.7, 0.3)));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(PlaybackTest, DeletingAPlayingSoundSilencesIt)
{
    auto sound = Load(kMono16, testkit::ToneSamples(kMono16, 0.5, {440}));
    // Looping, so the silence after deletion cannot come from the sound reaching its end.
    ASSERT_EQ(sound->Play(DSBPLAY_LOOPING), 1);
    EXPECT_FALSE(Silent(Render(0.1)));

    sound.reset();

    EXPECT_TRUE(Silent(Render(0.2).Slice(kFadeOutSeconds, 0.2)));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(PlaybackTest, StopThenPlayResumesWhereItStopped)
{
    // 0.4 s at 400 Hz, then 0.4 s at 1000 Hz.
    Bytes samples = testkit::ToneSamples(kMono16, 0.4, {400});
    const Bytes second = testkit::ToneSamples(kMono16, 0.4, {1000});
    samples.insert(samples.end(), second.begin(), second.end());
    auto sound = Load(kMono16, samples);

    ASSERT_EQ(sound->Play(0), 1);
    EXPECT_NEAR(DominantFrequency(Render(0.3).left.Slice(0.05, 0.25)), 400, 2);
    EXPECT_EQ(sound->Stop(), 1);
    // Stopping a stopped sound succeeds too, and must not move the resume position.
    EXPECT_EQ(sound->Stop(), 1);
    EXPECT_TRUE(Silent(Render(0.2).Slice(kFadeOutSeconds, 0.2)));

    // Resumed at 0.3 s: 0.1 s more of the first tone, then the second, and
    // the end of the file 0.5 s after resuming.
    ASSERT_EQ(sound->Play(0), 1);
    const StereoSignal resumed = Render(0.7);
    // So short a window resolves pitch coarsely, hence the 10 Hz of tolerance. It ends before the
    // tone changes at 0.1 s; the next window, 0.12 to 0.48 s, lies wholly inside the second tone.
    EXPECT_NEAR(DominantFrequency(resumed.left.Slice(0.0, 0.09)), 400, 10);
    EXPECT_NEAR(DominantFrequency(resumed.left.Slice(0.12, 0.36)), 1000, 2);
    EXPECT_TRUE(Silent(resumed.Slice(0.52, 0.18)));
    EXPECT_TRUE(m_messages.Texts().empty());
}

// ---- What the real device refuses -------------------------------------------

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in kilobytes. It is the process's peak, which does not fall when memory
    // is freed, so two readings differ only by growth past the earlier peak.
    return usage.ru_maxrss;
}

// dataSize is what the header claims, whatever number of sample bytes the test puts behind it.
struct RefusedCase {
    const char* name;
    testkit::WaveFormat format;
    std::uint32_t dataSize;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedHeader : public PlaybackTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedHeader, ShowsCreateSoundBufferWithoutAllocating)
{
    const RefusedCase& c = GetParam();
    Bytes file = testkit::CanonicalHeader(c.format, c.dataSize);
    // 0.1 s at 22050 Hz and 2 bytes a frame is 4410 bytes. The cases that claim 4410 are therefore
    // complete files, refused for their format alone.
    const Bytes samples = testkit::ToneSamples(kMono16, 0.1, {440});
    file.insert(file.end(), samples.begin(), samples.end());
    const auto path = m_dir / "refused.wav";
    testkit::WriteFile(path, file);
    // Read after the file has been built, so that the test's own buffers are not counted against
    // the load.
    const long before = PeakResidentKilobytes();

    auto sound = LoadPath(path.string());

    EXPECT_EQ(sound->m_pBuffer, nullptr);
    EXPECT_EQ(sound->m_p3DBuffer, nullptr);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Error - DS - CreateSoundBuffer"});
    // 64 MiB of slack, against claims of almost 4 GiB in the two largest cases.
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024);
    EXPECT_EQ(sound->Play(0), 1);
    EXPECT_TRUE(Silent(Render(0.1)));
}

// The two largest sizes are whole numbers of blocks, 0xFFFFFFFE for 2-byte frames and 0xFFFFFFFF
// for 1-byte frames, so the size itself is what gets refused. Six channels are refused in this
// plain header, while an extensible one is expected to play in wave_layouts_test.cpp.
INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedHeader,
    ::testing::Values(
        RefusedCase{"NoData", {.channels = 1, .sampleRate = 22050, .blockAlign = 2, .bitsPerSample = 16}, 0},
        RefusedCase{"ZeroRate", {.channels = 1, .sampleRate = 0, .blockAlign = 2, .bitsPerSample = 16}, 4410},
        RefusedCase{"ZeroBlockAlign", {.channels = 1, .sampleRate = 22050, .blockAlign = 0, .bitsPerSample = 16}, 4410},
        RefusedCase{
            "SixChannelsBlockAlign", {.channels = 6, .sampleRate = 22050, .blockAlign = 12, .bitsPerSample = 16}, 4410},
        RefusedCase{"TwelveBits", {.channels = 1, .sampleRate = 22050, .blockAlign = 2, .bitsPerSample = 12}, 4410},
        RefusedCase{
            "LargestDataSize", {.channels = 1, .sampleRate = 22050, .blockAlign = 2, .bitsPerSample = 16}, 0xFFFFFFFE},
        RefusedCase{"LargestOddDataSize",
                    {.channels = 1, .sampleRate = 22050, .blockAlign = 1, .bitsPerSample = 8},
                    0xFFFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, DataShorterThanItsSizeKeepsThePartialBufferWithout3D)
{
    // The header claims one second; the file holds a tenth of it.
    Bytes file = testkit::CanonicalHeader(WaveFormatOf(kMono16), 44100);
    const Bytes samples = testkit::ToneSamples(kMono16, 0.1, {440});
    file.insert(file.end(), samples.begin(), samples.end());
    const auto path = m_dir / "truncated.wav";
    testkit::WriteFile(path, file);

    auto sound = LoadPath(path.string());

    ASSERT_NE(sound->m_pBuffer, nullptr);
    // The 3D interface comes after the samples, so a load that ends early leaves it null.
    EXPECT_EQ(sound->m_p3DBuffer, nullptr);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Error - DS - Reading Data"});

    // What was read plays.
    ASSERT_EQ(sound->Play(0), 1);
    EXPECT_NEAR(DominantFrequency(Render(0.1).left.Slice(0.01, 0.08)), 440, 10);
}

} // namespace
} // namespace soundtest
