// How a file's first 44 bytes become the buffer the device is asked for:
// the format fields from their fixed offsets, the size from offset 40, the
// samples from offset 44, whatever chunks the file really holds.
#include "fakedevice.h"
#include "messagerecorder.h"
#include "temporary_directory.h"
#include "sound/soundbuffer.h"
#include "wavefile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace soundtest {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Append16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Append32(Bytes& out, std::uint32_t v)
{
    Append16(out, static_cast<std::uint16_t>(v));
    Append16(out, static_cast<std::uint16_t>(v >> 16));
}

void AppendText(Bytes& out, const char* text)
{
    out.insert(out.end(), text, text + std::char_traits<char>::length(text));
}

Bytes Counting(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

Bytes Canonical(const testsupport::WaveFormat& format, std::size_t sampleBytes)
{
    Bytes file = testsupport::CanonicalHeader(format, static_cast<std::uint32_t>(sampleBytes));
    const Bytes samples = Counting(sampleBytes);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// A format tag that is not PCM and an average byte rate that is wrong:
// neither is looked at.
Bytes ForeignTagAndAverage()
{
    Bytes file = Canonical({.formatTag = 0xFFFE, .channels = 1, .sampleRate = 32000, .blockAlign = 1, .bitsPerSample = 8}, 8);
    file[28] = 0x39;
    file[29] = 0x30;
    file[30] = 0;
    file[31] = 0;
    return file;
}

// "fmt " of 18 bytes: "data" stands at 38, so offset 40 holds "ta" and half
// of the real data size (4): 0x00046174 bytes.
Bytes LongerFmtChunk()
{
    Bytes file;
    AppendText(file, "RIFF");
    Append32(file, 42);
    AppendText(file, "WAVEfmt ");
    Append32(file, 18);
    Append16(file, 1);
    Append16(file, 1);
    Append32(file, 11025);
    Append32(file, 22050);
    Append16(file, 2);
    Append16(file, 16);
    Append16(file, 0);
    AppendText(file, "data");
    Append32(file, 4);
    const Bytes samples = Counting(4);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// A "LIST" chunk of 4 bytes between "fmt " and "data": its size is taken
// as the data size and its contents as the samples.
Bytes ChunkBetweenFmtAndData()
{
    Bytes file = testsupport::CanonicalHeader({.channels = 1, .sampleRate = 11025, .blockAlign = 2, .bitsPerSample = 16}, 0);
    file.resize(36);
    AppendText(file, "LIST");
    Append32(file, 4);
    AppendText(file, "abcd");
    AppendText(file, "data");
    Append32(file, 4);
    const Bytes samples = Counting(4);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

struct HeaderCase {
    const char* name;
    Bytes file;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    DWORD dwBufferBytes;
    std::vector<std::string> messages;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

std::vector<HeaderCase> HeaderCases()
{
    return {
        {"CanonicalStereo16", Canonical({.channels = 2, .sampleRate = 22050, .blockAlign = 4, .bitsPerSample = 16}, 16),
         2, 22050, 88200, 4, 16, 16, {}},
        {"NoChannelsIsMono", Canonical({.channels = 0, .sampleRate = 8000, .blockAlign = 2, .bitsPerSample = 16}, 8),
         1, 8000, 16000, 2, 16, 8, {}},
        {"SixChannelsAreTwoKeepingBlockAlign", Canonical({.channels = 6, .sampleRate = 48000, .blockAlign = 12, .bitsPerSample = 16}, 24),
         2, 48000, 576000, 12, 16, 24, {}},
        {"ForeignTagAndAverageIgnored", ForeignTagAndAverage(), 1, 32000, 32000, 1, 8, 8, {}},
        {"LongerFmtChunkReadAtFixedOffsets", LongerFmtChunk(), 1, 11025, 22050, 2, 16, 0x00046174,
         {"Error - DS - Reading Data"}},
        {"ChunkBetweenFmtAndDataPlayedAsSamples", ChunkBetweenFmtAndData(), 1, 11025, 22050, 2, 16, 4, {}},
    };
}

class WaveHeaderDecoding : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WaveHeaderDecoding, AsksTheDeviceForTheHeadersBufferAndCopiesFromByte44)
{
    const HeaderCase& c = GetParam();
    const testsupport::TemporaryDirectory dir("corvale-sound");
    const auto path = dir / "sound.wav";
    testsupport::WriteFile(path, c.file);
    FakeDirectSound device;
    MessageRecorder messages;

    CSoundBuffer sound(path.c_str(), &device, 0xF0);

    const DSBUFFERDESC& desc = device.m_lastDescription;
    EXPECT_EQ(desc.dwSize, 20u);
    EXPECT_EQ(desc.dwFlags, 0xF0u);
    EXPECT_EQ(desc.dwBufferBytes, c.dwBufferBytes);
    EXPECT_EQ(desc.dwReserved, 0u);
    const PCMWAVEFORMAT& format = device.m_lastFormat;
    EXPECT_EQ(format.wf.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.wf.nChannels, c.nChannels);
    EXPECT_EQ(format.wf.nSamplesPerSec, c.nSamplesPerSec);
    EXPECT_EQ(format.wf.nAvgBytesPerSec, c.nAvgBytesPerSec);
    EXPECT_EQ(format.wf.nBlockAlign, c.nBlockAlign);
    EXPECT_EQ(format.wBitsPerSample, c.wBitsPerSample);

    ASSERT_NE(sound.m_pBuffer, nullptr);
    const Bytes& buffer = device.LastBuffer()->m_data;
    const Bytes afterHeader(c.file.begin() + 44, c.file.end());
    const std::size_t copied = std::min(buffer.size(), afterHeader.size());
    EXPECT_TRUE(std::equal(afterHeader.begin(), afterHeader.begin() + static_cast<std::ptrdiff_t>(copied), buffer.begin()));

    EXPECT_EQ(messages.Texts(), c.messages);
    EXPECT_EQ(sound.m_p3DBuffer != nullptr, c.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, WaveHeaderDecoding, ::testing::ValuesIn(HeaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace soundtest
