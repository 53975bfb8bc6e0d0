// Files that are not what they seem, each opened in a running program: a
// folder, a named pipe, a data size of 4 GiB, and a file that shrinks while
// the sound buffer reads it. Each gets its message (the framework's for the
// first two, the sound buffer's for the others), a pipe is never opened for
// reading (which would hang the program), and afterwards the program still
// opens, plays and sounds a valid file.
#include "tests/reliability/device_proxy.h"
#include "tests/reliability/fifo_watch.h"
#include "tests/reliability/message_log.h"
#include "tests/reliability/open_outcome.h"
#include "tests/reliability/sample_files.h"
#include "tests/reliability/usable_check.h"
#include "tests/support/program_run.h"

#include "testkit/sound/offline_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace reliability {
namespace {

class HostileFiles : public ::testing::Test {
protected:
    // Opens path in a running program with the sound device `device`;
    // checks the outcome and that the program is usable afterwards.
    void ExpectOpen(const std::filesystem::path& path, Outcome expected, IDirectSound* device)
    {
        MessageLog messages;
        bool ran = false;
        testsupport::RunCorvale({}, device, [&] {
            ran = true;
            CCorvaleDoc* document = testkit::OpenDocument(path.string());
            const std::vector<std::string> shown = messages.Texts();
            EXPECT_EQ(CheckOpenOutcome(expected, document, shown), "");
            if (expected == Outcome::FrameworkRefuses && !shown.empty()) {
                EXPECT_NE(shown.front().find(path.string()), std::string::npos)
                    << "the framework's message names the file: " << shown.front();
            }
            EXPECT_EQ(CheckStillUsable(m_device, m_tone), "");
        });
        EXPECT_TRUE(ran) << "the program did not start";
    }

    std::filesystem::path m_folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path m_tone = m_folder / "tone.wav";
    testkit::OfflineDevice m_device;

    void SetUp() override { WriteTone(m_tone, kCheckToneHz); }
};

TEST_F(HostileFiles, AFolderGetsTheFrameworksMessage)
{
    const auto folder = m_folder / "sounds.wav";
    std::filesystem::create_directory(folder);
    ExpectOpen(folder, Outcome::FrameworkRefuses, m_device.Device());
}

TEST_F(HostileFiles, ANamedPipeIsRefusedWithoutBeingOpened)
{
    const FifoWatch pipe(m_folder / "pipe.wav");
    ExpectOpen(pipe.Path(), Outcome::FrameworkRefuses, m_device.Device());
    EXPECT_EQ(pipe.ReadersSeen(), 0) << "the pipe was opened for reading: the program would hang";
}

TEST_F(HostileFiles, AFourGibDataSizeIsRefusedByTheDevice)
{
    const auto huge = m_folder / "huge.wav";
    WriteDeclaring(huge, 0xFFFFFFFF, 1000);
    ExpectOpen(huge, Outcome::BufferRefused, m_device.Device());
}

// The file is cut to a tenth of its samples after the header was read and
// before the samples are: the buffer is made at the declared size and the
// read reports its failure.
TEST_F(HostileFiles, AFileThatShrinksWhileBeingReadReportsTheFailedRead)
{
    const auto shrinking = m_folder / "shrinking.wav";
    constexpr std::uint32_t kDeclared = 44100;
    WriteDeclaring(shrinking, kDeclared, kDeclared);
    bool cut = false;
    DeviceProxy device(m_device.Device(), [&] {
        if (!cut)
            std::filesystem::resize_file(shrinking, 44 + kDeclared / 10);
        cut = true;
    });
    ExpectOpen(shrinking, Outcome::DataMissing, &device);
    EXPECT_TRUE(cut);
}

} // namespace
} // namespace reliability
