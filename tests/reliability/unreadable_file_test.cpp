// A file its user may not read, opened in a running program: the
// framework's access-denied message naming the file, no document, and the
// program still opens and sounds a valid file. The test program becomes an
// unprivileged user before anything else runs (see unprivileged.h).
#include "tests/reliability/message_log.h"
#include "tests/reliability/open_outcome.h"
#include "tests/reliability/sample_files.h"
#include "tests/reliability/unprivileged.h"
#include "tests/reliability/usable_check.h"
#include "tests/support/program_run.h"

#include "testkit/sound/offline_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace reliability {
namespace {

TEST(UnreadableFile, GetsTheFrameworksMessageAndLeavesTheProgramUsable)
{
    const auto folder = TestFolder("unreadable");
    const auto locked = folder / "locked.wav";
    const auto tone = folder / "tone.wav";
    WriteTone(locked);
    WriteTone(tone, kCheckToneHz);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (std::ifstream(locked).is_open())
        GTEST_SKIP() << "this user reads files whatever their permissions say";

    const testkit::OfflineDevice device;
    MessageLog messages;
    bool ran = false;
    testsupport::RunCorvale({}, device.Device(), [&] {
        ran = true;
        CCorvaleDoc* document = testkit::OpenDocument(locked.string());
        EXPECT_EQ(CheckOpenOutcome(Outcome::FrameworkRefuses, document, messages.Texts()), "");
        if (!messages.Texts().empty()) {
            EXPECT_NE(messages.Texts().front().find(locked.string()), std::string::npos)
                << "the message names the file: " << messages.Texts().front();
        }
        EXPECT_EQ(CheckStillUsable(device, tone), "");
    });
    EXPECT_TRUE(ran) << "the program did not start";
}

} // namespace
} // namespace reliability

int main(int argc, char** argv)
{
    const std::string failure = reliability::BecomeUnprivileged();
    if (!failure.empty()) {
        std::fprintf(stderr, "cannot run as an unprivileged user: %s\n", failure.c_str());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
