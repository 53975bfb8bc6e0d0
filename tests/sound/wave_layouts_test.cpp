// Wave files laid out the way everyday tools write them, each loaded through
// the real path on the offline device: the file's own tone is heard at its
// own pitch for its own length, or the file is refused with the message for
// a format the device does not take; never chunk bytes played as sound.
#include "sound/soundbuffer.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/sound/coded_samples.h"
#include "testkit/sound/riff_chunks.h"
#include "testkit/sound/wavefile.h"
#include "tests/sound/messagerecorder.h"

#include "testkit/sound/offline_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace soundtest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::FmtBody;
using testkit::PcmFormat;
using testkit::RiffWave;
using testkit::Signal;
using testkit::WaveFormat;

constexpr double kToneSeconds = 0.25;
constexpr const char* kRefused = "Error - DS - CreateSoundBuffer";
constexpr const char* kReadingData = "Error - DS - Reading Data";
constexpr std::uint16_t kTagAdpcm = 2;
constexpr std::uint16_t kTagALaw = 6;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagMuLaw = 7;
constexpr std::uint16_t kTagPcm = 1;
// The speakers of 5.1: front left, front right, centre, LFE, back left and
// back right.
constexpr std::uint32_t kFivePointOne = 0x3F;

const PcmFormat kMono16{1, 22050, 16};
const PcmFormat kStereo16{2, 44100, 16};
const PcmFormat kMono24{1, 44100, 24};

// The tag defaults to PCM. Extensible files pass their coding to ExtensibleFmtBody separately.
WaveFormat WaveFormatOf(const PcmFormat& format, std::uint16_t tag = kTagPcm)
{
    return {.formatTag = tag,
            .channels = format.channels,
            .sampleRate = format.sampleRate,
            .blockAlign = format.BlockAlign(),
            .bitsPerSample = format.bitsPerSample};
}

Bytes Tone(const PcmFormat& format, const std::vector<double>& hz)
{
    return testkit::ToneSamples(format, kToneSeconds, hz);
}

// Copies the characters alone, without a terminating zero, so "abc" gives a chunk of odd length 3.
Bytes Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

Bytes Canonical(const PcmFormat& format, const Bytes& samples)
{
    Bytes file = testkit::CanonicalHeader(WaveFormatOf(format), static_cast<std::uint32_t>(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// An empty chunk is just its 8-byte header. A reader has to step over a hundred of them, 800
// bytes, before it comes to the format, so neither a zero size nor a long run of chunks may end
// its search.
Bytes ZeroLengthChunksFirst(const Bytes& samples)
{
    std::vector<testkit::RiffChunk> chunks(100, {"JUNK", {}});
    chunks.emplace_back("fmt ", FmtBody(WaveFormatOf(kMono16)));
    chunks.emplace_back("data", samples);
    return RiffWave(chunks);
}

// The first tone is expected on the left and the last on the right, so a mono case lists one tone
// for both sides. A file may both play and show a message, as DataLargerThanTheFile does.
struct LayoutCase {
    const char* name;
    Bytes file;
    // The tone of each channel; empty when the file is refused.
    std::vector<double> toneHz;
    std::vector<std::string> messages;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<LayoutCase> LayoutCases()
{
    const Bytes mono = Tone(kMono16, {440});
    const Bytes stereo = Tone(kStereo16, {500, 1250});
    const Bytes mono24 = Tone(kMono24, {660});
    const WaveFormat mono16 = WaveFormatOf(kMono16);
    const WaveFormat sixChannels{.channels = 6, .sampleRate = 22050, .blockAlign = 12, .bitsPerSample = 16};
    const WaveFormat nineChannels{.channels = 9, .sampleRate = 22050, .blockAlign = 18, .bitsPerSample = 16};
    const WaveFormat float32{
        .formatTag = kTagFloat, .channels = 1, .sampleRate = 22050, .blockAlign = 4, .bitsPerSample = 32};
    const WaveFormat float64{
        .formatTag = kTagFloat, .channels = 1, .sampleRate = 22050, .blockAlign = 8, .bitsPerSample = 64};
    const WaveFormat muLaw{
        .formatTag = kTagMuLaw, .channels = 1, .sampleRate = 22050, .blockAlign = 1, .bitsPerSample = 8};
    const WaveFormat aLaw{
        .formatTag = kTagALaw, .channels = 1, .sampleRate = 22050, .blockAlign = 1, .bitsPerSample = 8};
    // The block align and bits are those of a compressed format. The data put behind it is the
    // plain mono tone, which would be audible if the tag were ignored.
    const WaveFormat adpcm{
        .formatTag = kTagAdpcm, .channels = 1, .sampleRate = 22050, .blockAlign = 256, .bitsPerSample = 4};
    // ALSA's S24_LE: 24 bits in 4 bytes, stereo block align 8; and 24 bits
    // in a block of 5 bytes, which fits no reading.
    const WaveFormat stereo24InFour{.channels = 2, .sampleRate = 48000, .blockAlign = 8, .bitsPerSample = 24};
    const WaveFormat mono24InFive{.channels = 1, .sampleRate = 48000, .blockAlign = 5, .bitsPerSample = 24};
    using testkit::CodedTone;
    using testkit::SampleCoding;
    const Bytes floats = CodedTone(SampleCoding::Float, 32, 22050, {440}, kToneSeconds);
    const Bytes doubles = CodedTone(SampleCoding::Float, 64, 22050, {440}, kToneSeconds);
    const Bytes muLawTone = CodedTone(SampleCoding::MuLaw, 8, 22050, {440}, kToneSeconds);
    const Bytes aLawTone = CodedTone(SampleCoding::ALaw, 8, 22050, {440}, kToneSeconds);
    // Only the two front channels carry a tone; a frequency of 0 leaves a channel silent. The
    // expected result is thus the same as for a stereo file, 500 Hz on the left and 1250 Hz on the
    // right.
    const Bytes fivePointOne = CodedTone(SampleCoding::Pcm, 16, 22050, {500, 1250, 0, 0, 0, 0}, kToneSeconds);
    const Bytes arecord24 = CodedTone(SampleCoding::Pcm24InFourBytes, 24, 48000, {500, 1250}, kToneSeconds);
    // Two bytes make one mono 16-bit frame. The other codings that carry this count in a fact
    // chunk use the same rate and length.
    const auto frames = static_cast<std::uint32_t>(mono.size() / 2);
    // A third value in a chunk replaces its real size in the header. DataLargerThanTheFile claims
    // twice the bytes it has, so the tone plays and the short read is reported. In
    // ChunkSizeWrappingToItself, 0xFFFFFFF8 plus the 8 bytes of the chunk header is 2 to the 32nd,
    // which wraps to 0 in 32 bits: a reader adding that way would stay on the same chunk for ever.
    // Refused cases have an empty tone list and expect kRefused.
    return {
        {"Canonical", Canonical(kMono16, mono), {440}, {}},
        {"ListBeforeData", RiffWave({{"fmt ", FmtBody(mono16)}, testkit::FfmpegInfoList(), {"data", mono}}), {440}, {}},
        {"FactChunk", RiffWave({{"fmt ", FmtBody(mono16, 2)}, testkit::FactChunk(frames), {"data", mono}}), {440}, {}},
        {"JunkBeforeFmt", RiffWave({{"JUNK", Bytes(28, 0)}, {"fmt ", FmtBody(mono16)}, {"data", mono}}), {440}, {}},
        {"EighteenByteFmt", RiffWave({{"fmt ", FmtBody(mono16, 2)}, {"data", mono}}), {440}, {}},
        {"OddChunkWithPadByte",
         RiffWave({{"fmt ", FmtBody(mono16)}, {"note", Text("abc")}, {"data", mono}}),
         {440},
         {}},
        {"ZeroLengthChunks", ZeroLengthChunksFirst(mono), {440}, {}},
        {"ExtensiblePcm16Stereo",
         RiffWave({{"fmt ", testkit::ExtensibleFmtBody(WaveFormatOf(kStereo16), kTagPcm)}, {"data", stereo}}),
         {500, 1250},
         {}},
        {"ExtensiblePcm24",
         RiffWave({{"fmt ", testkit::ExtensibleFmtBody(WaveFormatOf(kMono24), kTagPcm)},
                   testkit::FfmpegInfoList(),
                   {"data", mono24}}),
         {660},
         {}},
        {"ExtensibleFivePointOne",
         RiffWave(
             {{"fmt ", testkit::ExtensibleFmtBody(sixChannels, kTagPcm, kFivePointOne, 16)}, {"data", fivePointOne}}),
         {500, 1250},
         {}},
        {"ExtensibleSixChannelsWithoutMask",
         RiffWave({{"fmt ", testkit::ExtensibleFmtBody(sixChannels, kTagPcm, 0, 16)}, {"data", fivePointOne}}),
         {500, 1250},
         {}},
        {"ExtensibleNineChannels",
         RiffWave({{"fmt ", testkit::ExtensibleFmtBody(nineChannels, kTagPcm)}, {"data", Bytes(4410 * 18, 0)}}),
         {},
         {kRefused}},
        {"FloatCanonical", RiffWave({{"fmt ", FmtBody(float32)}, {"data", floats}}), {440}, {}},
        {"Float64",
         RiffWave({{"fmt ", FmtBody(float64, 2)}, testkit::FactChunk(frames), {"data", doubles}}),
         {440},
         {}},
        {"FloatExtensibleWithFact",
         RiffWave(
             {{"fmt ", testkit::ExtensibleFmtBody(float32, kTagFloat)}, testkit::FactChunk(frames), {"data", floats}}),
         {440},
         {}},
        {"MuLaw", RiffWave({{"fmt ", FmtBody(muLaw, 2)}, testkit::FactChunk(frames), {"data", muLawTone}}), {440}, {}},
        {"ALaw", RiffWave({{"fmt ", FmtBody(aLaw, 2)}, testkit::FactChunk(frames), {"data", aLawTone}}), {440}, {}},
        {"Adpcm", RiffWave({{"fmt ", FmtBody(adpcm, 4)}, testkit::FactChunk(frames), {"data", mono}}), {}, {kRefused}},
        {"Arecord24BitsInFourBytes",
         RiffWave({{"fmt ", FmtBody(stereo24InFour)}, {"data", arecord24}}),
         {500, 1250},
         {}},
        {"TwentyFourBitsInFiveBytes",
         RiffWave({{"fmt ", FmtBody(mono24InFive)}, {"data", Bytes(4800 * 5, 0)}}),
         {},
         {kRefused}},
        {"DataLargerThanTheFile",
         RiffWave({{"fmt ", FmtBody(mono16)}, {"data", mono, static_cast<std::uint32_t>(2 * mono.size())}}),
         {440},
         {kReadingData}},
        // Read at the fixed offsets, where the runaway chunk's size is the
        // data size: more than the device takes.
        {"ChunkRunningPastTheEnd",
         RiffWave({{"fmt ", FmtBody(mono16)}, {"LIST", Text("abcd"), 0xFFFFFF00}, {"data", mono}}),
         {},
         {kRefused}},
        {"ChunkSizeWrappingToItself",
         RiffWave({{"fmt ", FmtBody(mono16)}, {"LIST", {}, 0xFFFFFFF8}, {"data", mono}}),
         {},
         {kRefused}},
    };
}

// A pure sine has an amplitude of the square root of 2 times its RMS, which makes the last ratio
// 1. Other sound raises the RMS but not the tone's amplitude, so the ratio drops; 0.97 means that
// about 94% of the energy is the tone (0.97 squared).
void ExpectPureTone(const Signal& steady, double hz)
{
    EXPECT_NEAR(testkit::DominantFrequency(steady), hz, 1.0);
    EXPECT_GT(testkit::RmsDb(steady), -18);
    // Nearly all of the energy is the tone itself: no other bytes mixed in.
    EXPECT_GT(testkit::ToneAmplitude(steady, hz) / (std::sqrt(2.0) * testkit::Rms(steady)), 0.97);
}

// The sound in each test is a local of its body and so is destroyed before the device and the
// recorder.
class WaveLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    testkit::TemporaryDirectory m_dir{"corvale-sound"};
    MessageRecorder m_messages;
    testkit::OfflineDevice m_device;
};

TEST_P(WaveLayout, PlaysItsOwnToneForItsLengthOrIsRefused)
{
    const LayoutCase& c = GetParam();
    const auto path = m_dir / "sound.wav";
    testkit::WriteFile(path, c.file);

    // The whole load runs in this constructor, so the messages are complete when the next line
    // reads them.
    CSoundBuffer sound(path.c_str(), m_device.Device(), testkit::kAllControls);

    EXPECT_EQ(m_messages.Texts(), c.messages);
    // The empty tone list doubles as the sign of a refused file, for which no buffer may exist.
    ASSERT_EQ(sound.m_pBuffer != nullptr, !c.toneHz.empty());
    // Play returns 1 without a buffer as well, so refused files take the same path and are then
    // checked for silence.
    ASSERT_EQ(sound.Play(0), 1);
    // Renders 0.4 s: the 0.25 s of tone and 0.15 s beyond it, so that anything played after the
    // samples can be heard.
    const testkit::StereoSignal heard = m_device.RenderSeconds(kToneSeconds + 0.15);
    // From 0.27 s to 0.37 s. The 0.02 s gap leaves room for the tone to die away. A chunk after or
    // before the samples that was taken for sound would make the playback longer and show up here.
    const testkit::StereoSignal after = heard.Slice(kToneSeconds + 0.02, 0.1);
    EXPECT_LT(testkit::TotalRmsDb(after), -60) << "sound goes on after the file's tone";
    if (c.toneHz.empty()) {
        EXPECT_LT(testkit::TotalRmsDb(heard), -60);
        return;
    }
    // From 0.02 s to 0.23 s, leaving out both edges of the tone, where its start and end would
    // blur the pitch and the purity.
    const testkit::StereoSignal steady = heard.Slice(0.02, kToneSeconds - 0.04);
    ExpectPureTone(steady.left, c.toneHz.front());
    ExpectPureTone(steady.right, c.toneHz.back());
}

INSTANTIATE_TEST_SUITE_P(Tools, WaveLayout, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Levels ----------------------------------------------------------------

constexpr double kSilent = -1000;
// Shorter than the one-second files of the level cases, so no measurement runs into the end of a
// file.
constexpr double kLevelSeconds = 0.5;
// Half of full scale: the level of every tone below at the file's own level.
const double kHalfScaleToneDb = testkit::AmplitudeToDb(0.5) - 10 * std::log10(2.0);

// The expected levels are relative: 0 means exactly as loud as a half-scale sine, whose RMS is
// about -9.03 dB (-6.02 for half the amplitude, -3.01 for the sine shape).
struct LevelCase {
    const char* name;
    Bytes file;
    double hz;
    // Each channel against a half-scale tone, at the default settings
    // (volume Max, pan centre, 3D at the listener).
    double leftDb;
    double rightDb;
    // Not used for a channel marked kSilent, which is held to a fixed limit instead; the LFE case
    // can therefore give 0.
    double toleranceDb;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes FileOf(const WaveFormat& format, const Bytes& samples)
{
    return RiffWave({{"fmt ", FmtBody(format)}, {"data", samples}});
}

// Puts a tone in one of the six channels and leaves the others silent. The index follows the
// speaker order listed at kFivePointOne: 0 front left, 1 front right, 2 centre, 3 LFE, 4 back
// left, 5 back right.
Bytes FivePointOneWith(std::size_t channel, double hz)
{
    std::vector<double> channels(6, 0.0);
    channels[channel] = hz;
    const WaveFormat format{.channels = 6, .sampleRate = 48000, .blockAlign = 12, .bitsPerSample = 16};
    return RiffWave({{"fmt ", testkit::ExtensibleFmtBody(format, kTagPcm, kFivePointOne, 16)},
                     {"data", testkit::CodedTone(testkit::SampleCoding::Pcm, 16, 48000, channels, 1.0)}});
}

// The level of a sine of amplitude 4 clipped to ±1, against a half-scale
// tone: what a float file beyond full scale must play at.
double ClippedSineDb()
{
    // Averages the squares over one full cycle. The sine is above a quarter of its peak for about
    // 84% of the time and is flat at full scale there, so the power comes to about 0.893. Against
    // 0.125 for a half-scale sine that is about 8.5 dB louder.
    double power = 0;
    constexpr int kSteps = 100000;
    for (int i = 0; i < kSteps; ++i) {
        const double value = std::clamp(4 * std::sin(2 * std::numbers::pi * i / kSteps), -1.0, 1.0);
        power += value * value / kSteps;
    }
    return 10 * std::log10(power) - kHalfScaleToneDb;
}

std::vector<LevelCase> LevelCases()
{
    using testkit::CodedTone;
    using testkit::SampleCoding;
    // With one channel the block align is simply the bytes of one sample: 1 for the 8-bit codings,
    // 4 and 8 for the floats.
    const auto mono = [](std::uint16_t tag, std::uint16_t bits, std::uint32_t rate = 48000) {
        return WaveFormat{.formatTag = tag,
                          .channels = 1,
                          .sampleRate = rate,
                          .blockAlign = static_cast<std::uint16_t>(bits / 8),
                          .bitsPerSample = bits};
    };
    const WaveFormat float32 = mono(kTagFloat, 32);
    const WaveFormat stereo24InFour{.channels = 2, .sampleRate = 48000, .blockAlign = 8, .bitsPerSample = 24};
    // The centre is shared between both sides and the back left goes to the left, each at -3.01
    // dB, a factor of about 0.707 in amplitude. The LFE channel is expected on neither side. The
    // clipped case passes an amplitude of 4 to CodedTone and expects the level of the flattened
    // wave, not one 18 dB above a half-scale tone. The tolerances are wider for the 8-bit codings
    // and for the 8000 Hz files.
    return {
        {"Pcm16", FileOf(mono(kTagPcm, 16), CodedTone(SampleCoding::Pcm, 16, 48000, {1000}, 1.0)), 1000, 0, 0, 0.05},
        {"Float32", FileOf(float32, CodedTone(SampleCoding::Float, 32, 48000, {1000}, 1.0)), 1000, 0, 0, 0.2},
        {"Float64", FileOf(mono(kTagFloat, 64), CodedTone(SampleCoding::Float, 64, 48000, {1000}, 1.0)), 1000, 0, 0,
         0.2},
        {"FloatExtensible",
         RiffWave({{"fmt ", testkit::ExtensibleFmtBody(float32, kTagFloat)},
                   {"data", CodedTone(SampleCoding::Float, 32, 48000, {1000}, 1.0)}}),
         1000, 0, 0, 0.2},
        {"FloatBeyondFullScaleIsClipped", FileOf(float32, CodedTone(SampleCoding::Float, 32, 48000, {1000}, 1.0, 4.0)),
         1000, ClippedSineDb(), ClippedSineDb(), 0.2},
        {"MuLaw", FileOf(mono(kTagMuLaw, 8), CodedTone(SampleCoding::MuLaw, 8, 48000, {1000}, 1.0)), 1000, 0, 0, 0.4},
        {"ALaw", FileOf(mono(kTagALaw, 8), CodedTone(SampleCoding::ALaw, 8, 48000, {1000}, 1.0)), 1000, 0, 0, 0.4},
        {"Arecord24BitsInFourBytes",
         FileOf(stereo24InFour, CodedTone(SampleCoding::Pcm24InFourBytes, 24, 48000, {1000, 1000}, 1.0)), 1000, 0, 0,
         0.2},
        {"FivePointOneFrontLeft", FivePointOneWith(0, 1000), 1000, 0, kSilent, 0.2},
        {"FivePointOneFrontRight", FivePointOneWith(1, 1000), 1000, kSilent, 0, 0.2},
        {"FivePointOneCentre", FivePointOneWith(2, 1000), 1000, -3.01, -3.01, 0.2},
        {"FivePointOneBackLeft", FivePointOneWith(4, 1000), 1000, -3.01, kSilent, 0.2},
        {"FivePointOneLfeLeftOut", FivePointOneWith(3, 1000), 1000, kSilent, kSilent, 0},
        // High tones in a low-rate file keep their level.
        {"HighToneInAnEightKilohertzFile",
         FileOf(mono(kTagPcm, 16, 8000), CodedTone(SampleCoding::Pcm, 16, 8000, {3000}, 1.0)), 3000, 0, 0, 0.5},
        {"KilohertzToneInAnEightKilohertzFile",
         FileOf(mono(kTagPcm, 16, 8000), CodedTone(SampleCoding::Pcm, 16, 8000, {1000}, 1.0)), 1000, 0, 0, 0.5},
    };
}

class EncodingLevel : public ::testing::TestWithParam<LevelCase> {
protected:
    testkit::TemporaryDirectory m_dir{"corvale-sound"};
    MessageRecorder m_messages;
    testkit::OfflineDevice m_device;
};

// The channel's name is added to any failure message, since the same checks run once for each
// side.
void ExpectChannelLevel(const Signal& signal, double expectedDb, double toleranceDb, double hz, const char* channel)
{
    SCOPED_TRACE(channel);
    // kSilent is a marker and not a level to measure, so comparing it exactly is right. Such a
    // channel must be below -70 dB, and it has no pitch to check.
    if (expectedDb == kSilent) {
        EXPECT_LT(testkit::RmsDb(signal), -70);
        return;
    }
    // Subtracting the half-scale level turns the measured RMS into the relative scale of the
    // cases: -12.04 dB heard is -3.01, as for the centre speaker.
    EXPECT_NEAR(testkit::RmsDb(signal) - kHalfScaleToneDb, expectedDb, toleranceDb);
    // The pitch may be off by 0.1%, but by no less than 1 Hz: 1 Hz for the 1000 Hz tones, 3 Hz for
    // the 3000 Hz one.
    EXPECT_NEAR(testkit::DominantFrequency(signal), hz, std::max(1.0, 0.001 * hz));
}

TEST_P(EncodingLevel, PlaysAtTheFilesOwnLevel)
{
    const LevelCase& c = GetParam();
    const auto path = m_dir / "sound.wav";
    testkit::WriteFile(path, c.file);

    CSoundBuffer sound(path.c_str(), m_device.Device(), testkit::kAllControls);
    // Each level case has to load without a message, including the codings and channel layouts
    // that the sound has to convert or mix down.
    EXPECT_TRUE(m_messages.Texts().empty());
    ASSERT_EQ(sound.Play(0), 1);

    // Measures 0.1 s to 0.4 s of the half second, away from the start of playback, so that the RMS
    // is that of the steady tone.
    const testkit::StereoSignal heard = m_device.RenderSeconds(kLevelSeconds).Slice(0.1, 0.3);
    ExpectChannelLevel(heard.left, c.leftDb, c.toleranceDb, c.hz, "left");
    ExpectChannelLevel(heard.right, c.rightDb, c.toleranceDb, c.hz, "right");
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingLevel, ::testing::ValuesIn(LevelCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace soundtest
