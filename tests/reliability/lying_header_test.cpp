// Wave files whose header claims far more samples than they hold: a 22 KB
// file claiming 4 GiB of 8-bit stereo, or 2 GiB of 8-bit mono or of 16-bit
// stereo. Each opens as a full-size buffer after "Error - DS - Reading Data",
// plays what it holds, and costs memory for what it holds, not for what it
// claims.
#include "tests/reliability/memory_in_use.h"
#include "tests/reliability/message_log.h"
#include "tests/reliability/sample_files.h"

#include "sound/soundbuffer.h"
#include "testkit/process/resident_memory.h"
#include "testkit/sound/offline_device.h"
#include "testkit/sound/wavefile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace reliability {
namespace {

using testkit::PcmFormat;

// 64 MiB is far above what a 0.25 second tone needs and about a thirty-second of the smallest
// claim, so backing a claimed size with real memory breaks it.
constexpr std::int64_t kMemoryBudget = 64 << 20;
constexpr double kToneHz = 440;
constexpr double kToneSeconds = 0.25;

struct LyingCase {
    const char* name;
    PcmFormat format;
    std::uint32_t claimedBytes;
};

// Found by gtest through argument lookup, so a failing case is reported by its name and not as a
// dump of its bytes.
void PrintTo(const LyingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LyingHeader : public ::testing::TestWithParam<LyingCase> {
protected:
    // Compares the peak, not the present size, so memory taken and given back in between still
    // counts. Under AddressSanitizer it checks nothing.
    static void ExpectWithinBudget(std::int64_t before)
    {
        if (ResidentSizeIsTheProgramsOwn()) {
            EXPECT_LT(testkit::PeakResidentBytes() - before, kMemoryBudget);
        }
    }

    // For a parameterised test the name holds a slash before the case name, so each case gets its
    // own nested folder.
    std::filesystem::path m_folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    testkit::OfflineDevice m_device;
};

TEST_P(LyingHeader, CostsWhatTheFileHoldsAndPlaysIt)
{
    const LyingCase& c = GetParam();
    const testkit::WaveFormat header{.channels = c.format.channels,
                                     .sampleRate = c.format.sampleRate,
                                     .blockAlign = c.format.BlockAlign(),
                                     .bitsPerSample = c.format.bitsPerSample};
    // The header carries the claimed size while only the tone's bytes follow it; that mismatch is
    // the whole test.
    std::vector<std::uint8_t> file = testkit::CanonicalHeader(header, c.claimedBytes);
    const std::vector<std::uint8_t> tone = testkit::ToneSamples(c.format, kToneSeconds, {kToneHz});
    file.insert(file.end(), tone.begin(), tone.end());
    const auto path = m_folder / "lying.wav";
    testkit::WriteFile(path, file);
    MessageLog messages;
    // Measured once the file's bytes are already in memory, so they don't count against the
    // budget. The peak is then reset, or an earlier case's peak would count here.
    const std::int64_t before = testkit::ResidentBytes();
    testkit::ResetPeakResident();

    auto sound = std::make_unique<CSoundBuffer>(path.c_str(), m_device.Device(), testkit::kAllControls);

    ExpectWithinBudget(before);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error - DS - Reading Data"});
    ASSERT_NE(sound->m_pBuffer, nullptr);
    EXPECT_EQ(sound->m_p3DBuffer, nullptr);
    // The return value alone does not prove sound: swapped_file_test.cpp expects 1 from a sound
    // without a buffer too. The render below is the proof.
    ASSERT_EQ(sound->Play(0), 1);
    // Renders 0.35 seconds: the 0.25 second tone and 0.1 seconds beyond its end.
    const testkit::StereoSignal heard = m_device.RenderSeconds(kToneSeconds + 0.1);
    // Takes 0.21 seconds from 0.02 on, leaving out 0.02 seconds at each end of the tone.
    EXPECT_NEAR(testkit::DominantFrequency(heard.left.Slice(0.02, kToneSeconds - 0.04)), kToneHz, 1.0);
    // From 0.27 to 0.35 seconds the buffer is past the samples the file held, and that part must
    // play as silence. In 8-bit PCM silence is 128, not 0.
    EXPECT_LT(testkit::TotalRmsDb(heard.Slice(kToneSeconds + 0.02, 0.08)), -60);
    // The peak has not been reset since before the open, so this covers opening and playing
    // together.
    ExpectWithinBudget(before);
}

// Each claim is a whole number of sample blocks; 0xFFFFFFE0, for instance, divides by the 4 bytes
// of a 16-bit stereo block.
INSTANTIATE_TEST_SUITE_P(Claims, LyingHeader,
                         ::testing::Values(LyingCase{"FourGibOf8BitStereo", {2, 22050, 8}, 0xFFFFFFE0},
                                           LyingCase{"TwoGibOf8BitMono", {1, 22050, 8}, 0x7FFFFFF0},
                                           LyingCase{"FourGibOf16BitStereo", {2, 22050, 16}, 0xFFFFFFE0},
                                           LyingCase{"TwoGibOf16BitMono", {1, 22050, 16}, 0x7FFFFFF0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace reliability
