// What the sound buffer does when the path it is given names something
// other than a regular file, as it does when a pipe, folder or device is put
// in place of a checked file just before the sound buffer opens it: it is
// refused with the message for a path that is not a file, without waiting
// for a writer that never comes and without keeping a descriptor open.
#include "tests/reliability/fifo_watch.h"
#include "tests/reliability/message_log.h"
#include "tests/reliability/sample_files.h"

#include "sound/soundbuffer.h"
#include "testkit/sound/offline_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace reliability {
namespace {

enum class Kind { NamedPipe, Folder, Device };

struct SwappedCase {
    const char* name;
    Kind kind;
};

void PrintTo(const SwappedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::size_t OpenDescriptors()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

class SwappedFile : public ::testing::TestWithParam<SwappedCase> {
protected:
    std::filesystem::path m_folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    testkit::OfflineDevice m_device;
};

TEST_P(SwappedFile, IsRefusedAsNotAFileWithoutBlocking)
{
    const SwappedCase& c = GetParam();
    std::optional<FifoWatch> pipe;
    std::filesystem::path path = "/dev/zero";
    if (c.kind == Kind::NamedPipe) {
        // The watch lets a blocked reader go, so that a fault fails the test
        // instead of hanging it.
        pipe.emplace(m_folder / "race.wav");
        path = pipe->Path();
    } else if (c.kind == Kind::Folder) {
        path = m_folder / "race.wav";
        std::filesystem::create_directory(path);
    }
    MessageLog messages;
    const std::size_t descriptors = OpenDescriptors();

    auto sound = std::make_unique<CSoundBuffer>(path.c_str(), m_device.Device(), testkit::kAllControls);

    EXPECT_EQ(messages.Texts(), std::vector<std::string>{path.string() + "\nThis is not a file that can be opened."});
    EXPECT_EQ(sound->m_pBuffer, nullptr);
    EXPECT_EQ(sound->m_p3DBuffer, nullptr);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(sound->Play(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SwappedFile,
                         ::testing::Values(SwappedCase{"NamedPipe", Kind::NamedPipe},
                                           SwappedCase{"Folder", Kind::Folder}, SwappedCase{"Device", Kind::Device}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace reliability
