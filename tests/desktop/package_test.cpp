// The Debian package, as a user gets it: cpack -G DEB of this build makes
// a package that lintian finds no error in, whose dependencies name the
// package of every shared library the program links and Qt's platform
// plugins. Unpacked into a scratch root with dpkg -x (the package has no
// maintainer scripts, so that is every file dpkg -i would install, without
// the dependency check), its program is started from there on a private X
// server and sound server, with the root's share folder as the XDG data
// folder and its bin folder on PATH, as a system installation is found:
// it opens its main window, takes the installed entry and icons for its
// own and writes neither into the user's data folder.
#include "testkit/harness/window_titles.h"
#include "tests/e2e/program_fixture.h"
#include "tests/support/scratch_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The package, made once for the suite: cpack runs the build's install
// rules, so it takes what the build made. It first brings the build up to
// date (its preinstall step builds every target, as `make package` does):
// after the suite's scripts built everything, that only checks.
fs::path g_package;
std::string g_packagingLog;

std::set<std::string> DependedOnPackages(const std::string& depends)
{
    // "libc6 (>= 2.34), qt6-qpa-plugins, a | b": every name, alternatives too.
    std::set<std::string> names;
    const std::regex name(R"((^|[,|]\s*)([a-z0-9][a-z0-9+.-]+))");
    for (auto match = std::sregex_iterator(depends.begin(), depends.end(), name); match != std::sregex_iterator();
         ++match)
        names.insert((*match)[2]);
    return names;
}

// The packages that hold the shared libraries a binary needs, as dpkg
// knows them on this machine: of this architecture ("libc6:amd64: ..."),
// as shared libraries are, not another one's copy ("libc6-i386: ...").
std::set<std::string> PackagesOfNeededLibraries(const fs::path& binary)
{
    std::string architecture = RunChecked({"dpkg", "--print-architecture"});
    architecture.back() = ':'; // in place of its newline
    architecture.insert(architecture.begin(), ':');
    std::set<std::string> packages;
    const std::string dynamic = RunChecked({"readelf", "-d", binary.string()});
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (auto match = std::sregex_iterator(dynamic.begin(), dynamic.end(), needed); match != std::sregex_iterator();
         ++match) {
        std::istringstream lines(RunChecked({"dpkg", "-S", "*/" + (*match)[1].str()}));
        for (std::string line; std::getline(lines, line);)
            if (const auto qualifier = line.find(architecture + " "); qualifier != std::string::npos)
                packages.insert(line.substr(0, qualifier));
    }
    return packages;
}

class PackageTest : public ProgramTest {
protected:
    static void SetUpTestSuite()
    {
        const fs::path output = testsupport::ScratchPath("package");
        const CommandResult made = RunCommand(
            {CORVALE_CPACK, "-G", "DEB", "--config", CORVALE_BUILD_DIR "/CPackConfig.cmake", "-B", output.string()}, {},
            Seconds(280));
        g_packagingLog = made.output;
        if (made.exitCode != 0)
            return;
        for (const auto& entry : fs::directory_iterator(output))
            if (std::regex_match(entry.path().filename().string(), std::regex(R"(corvale_.+_.+\.deb)")))
                g_package = entry.path();
    }

    void SetUp() override { ASSERT_FALSE(g_package.empty()) << "cpack made no package:\n" << g_packagingLog; }

    std::string Field(const std::string& name) const
    {
        return RunChecked({"dpkg-deb", "--field", g_package.string(), name});
    }
};

TEST_F(PackageTest, LintianFindsNoErrorAndTheDependenciesAreThoseOfTheLinkedLibraries)
{
    const CommandResult lintian =
        RunCommand({"lintian", "--display-info", "--fail-on", "error", g_package.string()}, {}, Seconds(280));
    std::ofstream(m_artifacts / "lintian.txt") << lintian.output;
    std::cout << "lintian " << g_package.filename().string() << ":\n" << lintian.output;
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output;
    EXPECT_FALSE(std::regex_search(lintian.output, std::regex("(^|\n)E: "))) << lintian.output;

    EXPECT_EQ(Field("Package"), "corvale\n");
    EXPECT_EQ(Field("Section"), "sound\n");
    const std::set<std::string> depended = DependedOnPackages(Field("Depends"));
    const fs::path unpacked = testsupport::ScratchPath("unpacked-program");
    RunChecked({"dpkg-deb", "-x", g_package.string(), unpacked.string()});
    const std::set<std::string> needed = PackagesOfNeededLibraries(unpacked / "usr/bin/corvale");
    EXPECT_TRUE(needed.contains("libqt6widgets6") && needed.contains("libopenal1")) << "found by dpkg -S";
    for (const std::string& package : needed)
        EXPECT_TRUE(depended.contains(package)) << package << " is not depended on: " << Field("Depends");
    EXPECT_TRUE(depended.contains("qt6-qpa-plugins")) << "Qt loads its X platform plugin from there";

    // Nothing runs at installation: dpkg's triggers bring the desktop's
    // caches up to date.
    const std::string members =
        RunChecked({"sh", "-c", "dpkg-deb --ctrl-tarfile \"$1\" | tar -t | sort", "sh", g_package.string()});
    EXPECT_EQ(members, "./control\n./md5sums\n");
}

TEST_F(PackageTest, TheUnpackedProgramStartsAndWritesNothingIntoTheHome)
{
    const fs::path root = testsupport::ScratchPath("root");
    RunChecked({"dpkg-deb", "-x", g_package.string(), root.string()});
    const fs::path share = root / "usr/share";
    for (const char* file :
         {"applications/corvale.desktop", "icons/hicolor/scalable/apps/corvale.svg",
          "icons/hicolor/scalable/mimetypes/audio-x-wav.svg", "icons/hicolor/48x48/mimetypes/audio-x-wav.png",
          "metainfo/org.brackwell.Corvale.metainfo.xml", "man/man1/corvale.1.gz", "doc/corvale/copyright",
          "doc/corvale/changelog.Debian.gz"})
        EXPECT_TRUE(fs::is_regular_file(share / file)) << file;
    // As desktop-file-utils' trigger does after an installation.
    RunChecked({"update-desktop-database", (share / "applications").string()});

    // An entry that an earlier start from a build folder wrote, which would
    // hide the installed one.
    const fs::path dataHome = std::getenv("XDG_DATA_HOME");
    const fs::path configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path userEntry = dataHome / "applications/corvale.desktop";
    fs::create_directories(userEntry.parent_path());
    std::ofstream(userEntry) << "[Desktop Entry]\nType=Application\nName=Corvale\nExec=/src/build/corvale /dde %f\n"
                                "MimeType=audio/x-wav;\nX-Written-At-Start=true\n";

    const fs::path program = root / "usr/bin/corvale";
    EXPECT_EQ(RunChecked({program.string(), "--version"}), "Corvale 2.0.0.1\n");
    const Environment installed = m_sound.ClientEnvironment()
                                      .Set("XDG_DATA_DIRS", share.string())
                                      .Set("PATH", (root / "usr/bin").string() + ":" + std::getenv("PATH"));
    auto& running = Start(program, {}, installed);
    running.WaitForWindow(ExactTitle("Corvale Ver 2.0"));

    // The registration runs once the window is up; its one change here is
    // the earlier start's entry going.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::exists(userEntry) && std::chrono::steady_clock::now() < deadline && running.Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(userEntry)) << "the installed program did not take the installed entry for its own";
    EXPECT_FALSE(fs::exists(dataHome / "icons")) << "the package's icons answer already";
    EXPECT_FALSE(fs::exists(configHome / "mimeapps.list")) << "the installed entry answers for wave files already";
    EXPECT_EQ(running.Stop(), 0) << running.Stderr();
}

} // namespace
} // namespace e2e
