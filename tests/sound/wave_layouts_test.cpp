// Wave files laid out the way everyday tools write them, each loaded through
// the real path on the offline device: the file's own tone is heard at its
// own pitch for its own length, or the file is refused with the message for
// a format the device does not take; never chunk bytes played as sound.
#include "messagerecorder.h"
#include "riff_chunks.h"
#include "sound/soundbuffer.h"
#include "temporary_directory.h"
#include "wavefile.h"

#include "offline_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::FmtBody;
using testsupport::PcmFormat;
using testsupport::RiffWave;
using testsupport::Signal;
using testsupport::WaveFormat;

constexpr double kToneSeconds = 0.25;
constexpr const char* kRefused = "Error - DS - CreateSoundBuffer";
constexpr const char* kReadingData = "Error - DS - Reading Data";
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagMuLaw = 7;
constexpr std::uint16_t kTagPcm = 1;

const PcmFormat kMono16{1, 22050, 16};
const PcmFormat kStereo16{2, 44100, 16};
const PcmFormat kMono24{1, 44100, 24};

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
    return testsupport::ToneSamples(format, kToneSeconds, hz);
}

Bytes Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

Bytes Canonical(const PcmFormat& format, const Bytes& samples)
{
    Bytes file = testsupport::CanonicalHeader(WaveFormatOf(format), static_cast<std::uint32_t>(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

Bytes ZeroLengthChunksFirst(const Bytes& samples)
{
    std::vector<testsupport::RiffChunk> chunks(100, {"JUNK", {}});
    chunks.emplace_back("fmt ", FmtBody(WaveFormatOf(kMono16)));
    chunks.emplace_back("data", samples);
    return RiffWave(chunks);
}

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
    const WaveFormat float32{
        .formatTag = kTagFloat, .channels = 1, .sampleRate = 22050, .blockAlign = 4, .bitsPerSample = 32};
    const WaveFormat muLaw{
        .formatTag = kTagMuLaw, .channels = 1, .sampleRate = 22050, .blockAlign = 1, .bitsPerSample = 8};
    const Bytes floats(mono.size() * 2, 0);
    const auto frames = static_cast<std::uint32_t>(mono.size() / 2);
    return {
        {"Canonical", Canonical(kMono16, mono), {440}, {}},
        {"ListBeforeData",
         RiffWave({{"fmt ", FmtBody(mono16)}, testsupport::FfmpegInfoList(), {"data", mono}}),
         {440},
         {}},
        {"FactChunk",
         RiffWave({{"fmt ", FmtBody(mono16, 2)}, testsupport::FactChunk(frames), {"data", mono}}),
         {440},
         {}},
        {"JunkBeforeFmt", RiffWave({{"JUNK", Bytes(28, 0)}, {"fmt ", FmtBody(mono16)}, {"data", mono}}), {440}, {}},
        {"EighteenByteFmt", RiffWave({{"fmt ", FmtBody(mono16, 2)}, {"data", mono}}), {440}, {}},
        {"OddChunkWithPadByte",
         RiffWave({{"fmt ", FmtBody(mono16)}, {"note", Text("abc")}, {"data", mono}}),
         {440},
         {}},
        {"ZeroLengthChunks", ZeroLengthChunksFirst(mono), {440}, {}},
        {"ExtensiblePcm16Stereo",
         RiffWave({{"fmt ", testsupport::ExtensibleFmtBody(WaveFormatOf(kStereo16), kTagPcm)}, {"data", stereo}}),
         {500, 1250},
         {}},
        {"ExtensiblePcm24",
         RiffWave({{"fmt ", testsupport::ExtensibleFmtBody(WaveFormatOf(kMono24), kTagPcm)},
                   testsupport::FfmpegInfoList(),
                   {"data", mono24}}),
         {660},
         {}},
        {"ExtensibleSixChannels",
         RiffWave({{"fmt ", testsupport::ExtensibleFmtBody(sixChannels, kTagPcm)}, {"data", Bytes(4410 * 12, 0)}}),
         {},
         {kRefused}},
        {"FloatCanonical", RiffWave({{"fmt ", FmtBody(float32)}, {"data", floats}}), {}, {kRefused}},
        {"FloatExtensibleWithFact",
         RiffWave({{"fmt ", testsupport::ExtensibleFmtBody(float32, kTagFloat)},
                   testsupport::FactChunk(frames),
                   {"data", floats}}),
         {},
         {kRefused}},
        {"MuLaw",
         RiffWave({{"fmt ", FmtBody(muLaw, 2)}, testsupport::FactChunk(frames), {"data", mono}}),
         {},
         {kRefused}},
        // An empty "data" chunk whose header ends exactly at the end of the
        // file is still found: nothing to play. (Read at the fixed offsets
        // instead, the 18-byte "fmt " would make "ta\0\0" the data size.)
        {"EmptyDataChunkEndingTheFile", RiffWave({{"fmt ", FmtBody(mono16, 2)}, {"data", {}}}), {}, {kRefused}},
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

void ExpectPureTone(const Signal& steady, double hz)
{
    EXPECT_NEAR(testsupport::DominantFrequency(steady), hz, 1.0);
    EXPECT_GT(testsupport::RmsDb(steady), -18);
    // Nearly all of the energy is the tone itself: no other bytes mixed in.
    EXPECT_GT(testsupport::ToneAmplitude(steady, hz) / (std::sqrt(2.0) * testsupport::Rms(steady)), 0.97);
}

class WaveLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    testsupport::TemporaryDirectory m_dir{"corvale-sound"};
    MessageRecorder m_messages;
    testsupport::OfflineDevice m_device;
};

TEST_P(WaveLayout, PlaysItsOwnToneForItsLengthOrIsRefused)
{
    const LayoutCase& c = GetParam();
    const auto path = m_dir / "sound.wav";
    testsupport::WriteFile(path, c.file);

    CSoundBuffer sound(path.c_str(), m_device.Device(), testsupport::kAllControls);

    EXPECT_EQ(m_messages.Texts(), c.messages);
    ASSERT_EQ(sound.m_pBuffer != nullptr, !c.toneHz.empty());
    ASSERT_EQ(sound.Play(0), 1);
    const testsupport::StereoSignal heard = m_device.RenderSeconds(kToneSeconds + 0.15);
    const testsupport::StereoSignal after = heard.Slice(kToneSeconds + 0.02, 0.1);
    EXPECT_LT(testsupport::TotalRmsDb(after), -60) << "sound goes on after the file's tone";
    if (c.toneHz.empty()) {
        EXPECT_LT(testsupport::TotalRmsDb(heard), -60);
        return;
    }
    const testsupport::StereoSignal steady = heard.Slice(0.02, kToneSeconds - 0.04);
    ExpectPureTone(steady.left, c.toneHz.front());
    ExpectPureTone(steady.right, c.toneHz.back());
}

INSTANTIATE_TEST_SUITE_P(Tools, WaveLayout, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace soundtest
