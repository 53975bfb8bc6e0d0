// Real starts of the program with the user's configuration folder on a
// small tmpfs with 4 KB free: the registration and the recent-file list
// cannot be written, and neither another program's mimeapps.list nor the
// program's own profile loses a byte; the program runs and exits as usual.
#include "tests/desktop/private_desktop.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

// A mount namespace of this process alone, so that the tmpfs goes with it;
// as root, or as a user where user namespaces are allowed.
bool PrivateMounts()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

TEST(FullDisk, ANearlyFullConfigurationFolderLosesNothing)
{
    // Before anything starts a thread: a private mount namespace needs a
    // process of one thread.
    if (!PrivateMounts())
        GTEST_SKIP() << "no private mount namespace here (needs root or user namespaces)";
    TestApplication();
    const fs::path root = TestFolder();
    const PrivateDesktop desktop(root / "desktop");
    ASSERT_EQ(::mount("tmpfs", desktop.ConfigHome().c_str(), "tmpfs", 0, "size=64k"), 0);

    // Another program's 401 defaults and an added association, 12 KB.
    std::string mimeapps = "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n";
    for (int i = 0; mimeapps.size() < 12 * 1024; ++i)
        mimeapps +=
            "application/x-type-" + std::to_string(i) + "=org.example.Handler" + std::to_string(i) + ".desktop;\n";
    WriteText(desktop.ConfigHome() / "mimeapps.list", mimeapps);
    // The program's own profile, 11 KB, its recent list included.
    const fs::path song = WriteTone(root / "music" / "song.wav");
    std::string profile = "[Other]\n";
    for (int i = 0; profile.size() < 11 * 1024; ++i)
        profile += "Key" + std::to_string(i) + "=a setting the program does not know\n";
    profile += "\n[Recent%20File%20List]\nFile1=" + (root / "music" / "old.wav").string() + "\n";
    WriteText(desktop.ConfigHome() / "Brackwell" / "Corvale.conf", profile);
    // Fill the rest but for 4 KB.
    const fs::space_info space = fs::space(desktop.ConfigHome());
    WriteText(desktop.ConfigHome() / "filler", std::string(space.available - 4096, 'x'));

    for (int start = 0; start < 2; ++start) {
        const auto running = desktop.Start({QString::fromStdString(song.string())}, root);
        ASSERT_TRUE(desktop.WaitUntilAnInstanceListens());
        // A hand-off is answered after the registration has run.
        EXPECT_EQ(ExitStatusOf(*desktop.Start({QStringLiteral("/dde")}, root)), 0);
        EXPECT_EQ(EndSession(*running), 0) << "the program runs on and exits as usual";
        EXPECT_EQ(ReadText(desktop.ConfigHome() / "mimeapps.list"), mimeapps) << "start " << start;
        EXPECT_EQ(ReadText(desktop.ConfigHome() / "Brackwell" / "Corvale.conf"), profile) << "start " << start;
    }
    std::vector<std::string> left;
    for (const auto& item : fs::recursive_directory_iterator(desktop.ConfigHome()))
        left.push_back(item.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Brackwell", "Corvale.conf", "filler", "mimeapps.list"}))
        << "no temporaries left";

    // With room again, the next write stores the list.
    fs::remove(desktop.ConfigHome() / "filler");
    const auto running = desktop.Start({QString::fromStdString(song.string())}, root);
    ASSERT_TRUE(desktop.WaitUntilAnInstanceListens());
    EXPECT_EQ(EndSession(*running), 0);
    const std::vector<std::string> stored = desktop.StoredRecentFiles();
    EXPECT_EQ(stored, (std::vector<std::string>{song.string(), (root / "music" / "old.wav").string()}));
    EXPECT_NE(ReadText(desktop.ConfigHome() / "Brackwell" / "Corvale.conf").find("Key0=a setting"), std::string::npos);
}

} // namespace
} // namespace desktoptest
