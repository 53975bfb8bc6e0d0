// How a file becomes the buffer the device is asked for: a RIFF WAVE file's
// format and data chunks found wherever they stand, any other file (or one
// whose chunks cannot be walked) read at the canonical header's fixed
// offsets, the size from offset 40 and the samples from offset 44.
#include "sound/soundbuffer.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/sound/riff_chunks.h"
#include "testkit/sound/wavefile.h"
#include "tests/sound/fakedevice.h"
#include "tests/sound/messagerecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace soundtest {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Counting(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

Bytes Canonical(const testkit::WaveFormat& format, std::size_t sampleBytes)
{
    Bytes file = testkit::CanonicalHeader(format, static_cast<std::uint32_t>(sampleBytes));
    const Bytes samples = Counting(sampleBytes);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

const testkit::WaveFormat kMono16At11025{.channels = 1, .sampleRate = 11025, .blockAlign = 2, .bitsPerSample = 16};

// An average byte rate that is wrong is not looked at.
Bytes WrongAverage()
{
    Bytes file = Canonical({.channels = 1, .sampleRate = 32000, .blockAlign = 1, .bitsPerSample = 8}, 8);
    file[28] = 0x39;
    file[29] = 0x30;
    file[30] = 0;
    file[31] = 0;
    return file;
}

Bytes WithChunks(const std::vector<testkit::RiffChunk>& chunks)
{
    return testkit::RiffWave(chunks);
}

// "fmt " of 18 bytes: "data" stands at 38, its samples at 46.
Bytes LongerFmtChunk()
{
    return WithChunks({{"fmt ", testkit::FmtBody(kMono16At11025, 2)}, {"data", Counting(4)}});
}

// A "LIST" chunk of 4 bytes between "fmt " and "data".
Bytes ChunkBetweenFmtAndData()
{
    return WithChunks(
        {{"fmt ", testkit::FmtBody(kMono16At11025)}, {"LIST", {'a', 'b', 'c', 'd'}}, {"data", Counting(4)}});
}

// The same bytes in a file that does not say "RIFF": read at the fixed
// offsets, the LIST chunk's size is the data size and its contents the
// samples.
Bytes NotRiff()
{
    Bytes file = ChunkBetweenFmtAndData();
    file[3] = 'X';
    return file;
}

// A chunk whose size runs past the end of the file cannot be stepped over:
// the file is read at the fixed offsets, where its size (1000) is the data
// size, which the file does not hold.
Bytes ChunkPastTheEnd()
{
    return WithChunks(
        {{"fmt ", testkit::FmtBody(kMono16At11025)}, {"LIST", {'a', 'b', 'c', 'd'}, 1000}, {"data", Counting(4)}});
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
    std::size_t dataOffset;
    std::vector<std::string> messages;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<HeaderCase> HeaderCases()
{
    return {
        {"CanonicalStereo16",
         Canonical({.channels = 2, .sampleRate = 22050, .blockAlign = 4, .bitsPerSample = 16}, 16),
         2,
         22050,
         88200,
         4,
         16,
         16,
         44,
         {}},
        {"NoChannelsIsMono",
         Canonical({.channels = 0, .sampleRate = 8000, .blockAlign = 2, .bitsPerSample = 16}, 8),
         1,
         8000,
         16000,
         2,
         16,
         8,
         44,
         {}},
        {"SixChannelsAreTwoKeepingBlockAlign",
         Canonical({.channels = 6, .sampleRate = 48000, .blockAlign = 12, .bitsPerSample = 16}, 24),
         2,
         48000,
         576000,
         12,
         16,
         24,
         44,
         {}},
        {"WrongAverageIgnored", WrongAverage(), 1, 32000, 32000, 1, 8, 8, 44, {}},
        {"LongerFmtChunkWalked", LongerFmtChunk(), 1, 11025, 22050, 2, 16, 4, 46, {}},
        {"ChunkBetweenFmtAndDataSkipped", ChunkBetweenFmtAndData(), 1, 11025, 22050, 2, 16, 4, 56, {}},
        {"NotRiffReadAtFixedOffsets", NotRiff(), 1, 11025, 22050, 2, 16, 4, 44, {}},
        {"ChunkPastTheEndReadAtFixedOffsets",
         ChunkPastTheEnd(),
         1,
         11025,
         22050,
         2,
         16,
         1000,
         44,
         {"Error - DS - Reading Data"}},
    };
}

class WaveHeaderDecoding : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WaveHeaderDecoding, AsksTheDeviceForTheFilesBufferAndCopiesItsSamples)
{
    const HeaderCase& c = GetParam();
    const testkit::TemporaryDirectory dir("corvale-sound");
    const auto path = dir / "sound.wav";
    testkit::WriteFile(path, c.file);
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
    const Bytes afterHeader(c.file.begin() + static_cast<std::ptrdiff_t>(c.dataOffset), c.file.end());
    const std::size_t copied = std::min(buffer.size(), afterHeader.size());
    EXPECT_TRUE(
        std::equal(afterHeader.begin(), afterHeader.begin() + static_cast<std::ptrdiff_t>(copied), buffer.begin()));

    EXPECT_EQ(messages.Texts(), c.messages);
    EXPECT_EQ(sound.m_p3DBuffer != nullptr, c.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, WaveHeaderDecoding, ::testing::ValuesIn(HeaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace soundtest
