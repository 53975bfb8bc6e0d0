// The desktop registration's parts on private XDG folders: which
// application answers for a type, the edit of mimeapps.list, the entry's
// Exec, the theme icons, and what one registration writes.
#include "platform/afx/pixelart.h"
#include "platform/afx/themeiconart.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"
#include "xdg/desktopentry.h"
#include "xdg/mimeappslist.h"
#include "xdg/mimeassociations.h"
#include "xdg/shellregistration.h"
#include "xdg/themeicons.h"

#include <QImage>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Desktop id of the rival application. The same string serves as the file name under an
// applications folder and as the answer expected from a lookup, so the two have to stay equal.
constexpr const char* kPlayer = "org.other.Player.desktop";
// The order matters: the entry's MimeType line and the default lines are compared as whole texts
// in this order. DocumentIcon's file name is the first type with its slash turned into a dash.
const std::vector<std::string> kWaveTypes = {"audio/x-wav", "audio/wav", "audio/vnd.wave"};

// The caller supplies the semicolons between and after the types. The text ends in a newline
// within the same group, so a case can append a further key to it, as the one with Hidden=true
// does.
std::string PlayerEntry(const std::string& types)
{
    return "[Desktop Entry]\nType=Application\nName=Player\nExec=/bin/true %f\nMimeType=" + types + "\n";
}

// Square art in one colour except for a blank top left pixel. Scaled up n times, that pixel
// becomes an n by n transparent block, whose edge tells the tests how the art was enlarged. The
// size must be at least 1.
afx::PixelArt SolidArt(int size, char colour)
{
    afx::PixelArt art{size, size, std::vector<std::string>(static_cast<std::size_t>(size), std::string(size, colour))};
    art.rows[0][0] = ' ';
    return art;
}

// Every test gets empty user and system folders of its own (the root
// stands for "/"), and a PATH that holds only the tools a test installs,
// so that nothing of the machine's own desktop takes part.
class XdgTest : public ::testing::Test {
protected:
    // Runs before each test body, so whatever a test writes or registers already lands in its
    // private folders.
    void SetUp() override
    {
        TestApplication();
        // A parameterized test's name has a slash in it, as in AsTheXdgLookupOrderSays/Nothing, so
        // its root is a nested folder; create_directories makes the levels between.
        m_root = fs::path(std::getenv("HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (const char* dir : {"data", "config", "etc-xdg", "usr-share", "bin"})
            fs::create_directories(m_root / dir);
        // Set remembers the earlier value for TearDown, which is why these variables are not
        // changed with setenv directly.
        Set("XDG_DATA_HOME", m_root / "data");
        Set("XDG_CONFIG_HOME", m_root / "config");
        Set("XDG_CONFIG_DIRS", m_root / "etc-xdg");
        Set("XDG_DATA_DIRS", m_root / "usr-share");
        Set("PATH", m_root / "bin");
        ::unsetenv("XDG_CURRENT_DESKTOP");

        m_info.applicationName = "Corvale";
        m_info.desktopId = "corvale";
        // The space is deliberate: it makes the Exec line need quotes, which the test of the
        // written entry checks.
        m_info.programPath = "/opt/Corvale Apps/bin/corvale";
        m_info.typeId = "Wave.Document";
        m_info.typeName = "Wave Document";
        m_info.extension = ".wav";
        m_info.mimeTypes = kWaveTypes;
        // Two sizes in two colours let a test see which art an icon was made from: 48 is three
        // times 16 but no whole multiple of 32, so the 48-pixel icon has to show the colour of the
        // small one.
        m_info.documentIcon = [] {
            return afx::ThemeIconFilesOf(
                {afx::PixelArtImage(SolidArt(32, 'c')), afx::PixelArtImage(SolidArt(16, 'e'))});
        };
        // A single 32-pixel art, so the 256-pixel icon is an eightfold enlargement of it.
        m_info.applicationIcon = [] { return afx::ThemeIconFilesOf({afx::PixelArtImage(SolidArt(32, '9'))}); };
    }
    // The environment belongs to the process and would carry over into the next test. A variable
    // that was unset comes back as an empty one, which the XDG base directory rules treat the same
    // way.
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }

    // Keeps just the first value seen for a name, so setting a variable twice in one test still
    // restores what was there before the test.
    void Set(const char* name, const fs::path& value)
    {
        if (!m_saved.count(name))
            m_saved[name] = std::getenv(name) ? std::getenv(name) : "";
        ::setenv(name, value.c_str(), 1);
    }
    // PATH holds nothing but the test's bin folder, so a script has to manage with shell builtins
    // or absolute paths.
    void InstallTool(const char* name, const std::string& script) const
    {
        const fs::path tool = m_root / "bin" / name;
        desktoptest::WriteText(tool, "#!/bin/sh\n" + script);
        // A newly written file is not executable; without this the tool could be found but not
        // run.
        fs::permissions(tool, fs::perms::owner_all);
    }
    // By default the player lists each type the program registers. Passing fewer types leaves the
    // others without a rival.
    void InstallSystemPlayer(const std::string& types = "audio/x-wav;audio/wav;audio/vnd.wave;") const
    {
        desktoptest::WriteText(m_root / "usr-share/applications" / kPlayer, PlayerEntry(types));
    }
    // The entry a registration writes for the user. It lies in the user's data folder and
    // therefore outranks one of the same id under usr-share.
    fs::path Entry() const { return m_root / "data/applications/corvale.desktop"; }
    fs::path UserMimeapps() const { return m_root / "config/mimeapps.list"; }
    // For size 48 this gives data/icons/hicolor/48x48/mimetypes/audio-x-wav.png below the root.
    fs::path DocumentIcon(int size) const
    {
        return m_root / "data/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
               "mimetypes/audio-x-wav.png";
    }

    fs::path m_root;
    // Variable name to its value before the test, empty where it was not set.
    std::map<std::string, std::string> m_saved;
    xdg::ShellFileTypeInfo m_info;
};

// Who answers for audio/x-wav, with files (relative to the root) and, for
// the program's own user entry, an assumption of it being there or not.
struct AnswerCase {
    // Becomes part of the test's name, so it may hold letters and digits but no spaces or dashes.
    const char* name;
    std::map<std::string, std::string> files;
    // Empty when no application answers for the type.
    std::string expected;
    // Left unset, the lookup goes by the files alone. True and false override what the files say
    // about corvale.desktop, so an entry can lie on disk and still count as absent.
    std::optional<bool> assumeOwnEntry = std::nullopt; // true: listing the types
    const char* desktop = nullptr;                     // XDG_CURRENT_DESKTOP
};

class WhoAnswers : public XdgTest, public ::testing::WithParamInterface<AnswerCase> {};

// The files and the desktop name have to be in place before the lookup object is built, because
// its folders are taken from the environment at that point.
TEST_P(WhoAnswers, AsTheXdgLookupOrderSays)
{
    const AnswerCase& param = GetParam();
    if (param.desktop)
        ::setenv("XDG_CURRENT_DESKTOP", param.desktop, 1);
    for (const auto& [file, text] : param.files)
        desktoptest::WriteText(m_root / file, text);
    std::optional<xdg::UserEntryAssumption> assumption;
    // The inner optional carries the state of the entry: a list of types means present and listing
    // them, an empty optional means no such entry.
    if (param.assumeOwnEntry)
        assumption = xdg::UserEntryAssumption{"corvale.desktop",
                                              *param.assumeOwnEntry ? std::optional(kWaveTypes) : std::nullopt};
    const xdg::CMimeAssociations associations(xdg::XdgFolders::FromEnvironment(), assumption);
    EXPECT_EQ(associations.DefaultApplication("audio/x-wav"), param.expected);
}

const std::string kSystemPlayer = "usr-share/applications/org.other.Player.desktop";
// The same path as Entry(), but relative, since the case's files are joined to the root.
const std::string kOwnEntry = "data/applications/corvale.desktop";

// Explicit defaults come first, then added associations, then what entries list, the user's before
// the system's. In the case with gone.desktop, that id has no entry and the next one, the player,
// answers; corvale.desktop as an explicit default counts even when assumed absent. With GNOME as
// the desktop, gnome-mimeapps.list names the player and wins over other.desktop in mimeapps.list.
// A removal takes an application's listing away, so removing the sole listed player leaves an
// empty answer.
INSTANTIATE_TEST_SUITE_P(
    Table, WhoAnswers,
    ::testing::Values(
        AnswerCase{"Nothing", {}, ""},
        AnswerCase{"SystemEntryListingTheType", {{kSystemPlayer, PlayerEntry("audio/x-wav;")}}, kPlayer},
        AnswerCase{"AUserEntryOutranksTheSystems",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")}, {kOwnEntry, PlayerEntry("audio/x-wav;")}},
                   "corvale.desktop"},
        AnswerCase{"TheOwnEntryAssumedAbsent",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")}, {kOwnEntry, PlayerEntry("audio/x-wav;")}},
                   kPlayer,
                   false},
        AnswerCase{
            "TheOwnEntryAssumedPresent", {{kSystemPlayer, PlayerEntry("audio/x-wav;")}}, "corvale.desktop", true},
        AnswerCase{"ExplicitDefaultOutranksEveryListing",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")},
                    {"config/mimeapps.list", "[Default Applications]\naudio/x-wav=org.other.Player.desktop;\n"}},
                   kPlayer,
                   true},
        AnswerCase{
            "ADefaultNotInstalledIsPassedOver",
            {{kSystemPlayer, PlayerEntry("audio/x-wav;")},
             {"config/mimeapps.list", "[Default Applications]\naudio/x-wav=gone.desktop;org.other.Player.desktop;\n"}},
            kPlayer,
            true},
        AnswerCase{"ExplicitDefaultNamingTheOwnEntryCountsWhenAbsent",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")},
                    {"config/mimeapps.list", "[Default Applications]\naudio/x-wav=corvale.desktop;\n"}},
                   "corvale.desktop",
                   false},
        AnswerCase{"DesktopSpecificListFirst",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")},
                    {"usr-share/applications/other.desktop", PlayerEntry("audio/x-wav;")},
                    {"config/mimeapps.list", "[Default Applications]\naudio/x-wav=other.desktop;\n"},
                    {"config/gnome-mimeapps.list", "[Default Applications]\naudio/x-wav=org.other.Player.desktop;\n"}},
                   kPlayer,
                   std::nullopt,
                   "GNOME"},
        AnswerCase{"SystemConfigDefault",
                   {{kSystemPlayer, PlayerEntry("text/plain;")},
                    {"etc-xdg/mimeapps.list", "[Default Applications]\naudio/x-wav=org.other.Player.desktop;\n"}},
                   kPlayer},
        AnswerCase{"LegacyDefaultsList",
                   {{kSystemPlayer, PlayerEntry("text/plain;")},
                    {"usr-share/applications/defaults.list",
                     "[Default Applications]\naudio/x-wav=org.other.Player.desktop\n"}},
                   kPlayer},
        AnswerCase{"AddedAssociationOutranksTheOwnEntry",
                   {{kSystemPlayer, PlayerEntry("text/plain;")},
                    {"config/mimeapps.list", "[Added Associations]\naudio/x-wav=org.other.Player.desktop;\n"}},
                   kPlayer,
                   true},
        AnswerCase{"RemovedAssociationIsNoAnswer",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")},
                    {"config/mimeapps.list", "[Removed Associations]\naudio/x-wav=corvale.desktop;\n"}},
                   kPlayer,
                   true},
        AnswerCase{"RemovedInAUserListHidesTheSystemEntry",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")},
                    {"config/mimeapps.list", "[Removed Associations]\naudio/x-wav=org.other.Player.desktop;\n"}},
                   ""},
        AnswerCase{"AUserEntryOfTheSameIdHidesTheSystemOnesListing",
                   {{kSystemPlayer, PlayerEntry("audio/x-wav;")},
                    {"data/applications/org.other.Player.desktop", PlayerEntry("text/plain;")}},
                   ""},
        AnswerCase{"AHiddenEntryListsNothing", {{kSystemPlayer, PlayerEntry("audio/x-wav;") + "Hidden=true\n"}}, ""},
        AnswerCase{"VendorSubfolderId",
                   {{"usr-share/applications/kde/player.desktop", PlayerEntry("audio/x-wav;")}},
                   "kde-player.desktop"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(XdgTest, AFreshMimeinfoCacheIsReadAndAStaleOneIsNot)
{
    const fs::path applications = m_root / "usr-share/applications";
    // The entry itself does not list audio/x-wav, so the player can be the answer only if the
    // cache was read.
    InstallSystemPlayer("text/plain;");
    desktoptest::WriteText(applications / "mimeinfo.cache", "[MIME Cache]\naudio/x-wav=org.other.Player.desktop;\n");
    // Writing the cache also touches its folder, so the times are set by hand: five seconds newer
    // than the folder makes the cache fresh, whatever the file system's time resolution.
    fs::last_write_time(applications / "mimeinfo.cache", fs::last_write_time(applications) + std::chrono::seconds(5));
    EXPECT_EQ(xdg::CMimeAssociations(xdg::XdgFolders::FromEnvironment()).DefaultApplication("audio/x-wav"), kPlayer);

    // Now the folder is five seconds newer than the cache, as after an entry was added or removed.
    // The lookup has to go by the entries themselves, and those give text/plain alone.
    fs::last_write_time(applications, fs::last_write_time(applications / "mimeinfo.cache") + std::chrono::seconds(5));
    EXPECT_EQ(xdg::CMimeAssociations(xdg::XdgFolders::FromEnvironment()).DefaultApplication("audio/x-wav"), "");
}

// The base case: no rival and no lists. The first start writes the entry, icons and default; a
// second start then has to leave the list untouched.
TEST_F(XdgTest, WithNothingElseTheProgramBecomesTheDefaultWithItsIcons)
{
    const xdg::ShellRegistrationResult result = xdg::RegisterShellFileTypes(m_info);
    EXPECT_TRUE(result.entryWritten);
    EXPECT_TRUE(result.iconsInstalled);
    EXPECT_TRUE(result.isDefault);
    EXPECT_FALSE(result.databaseRefreshed); // no tool installed: not an error
    // Just the first type gets a default line. The other two appear in the entry's MimeType list.
    EXPECT_EQ(desktoptest::ReadText(UserMimeapps()), "[Default Applications]\naudio/x-wav=corvale.desktop;\n");
    // Compared as a whole, so key order counts too. The quotes come from the space in the
    // program's path, and the switch stands before %f.
    EXPECT_EQ(desktoptest::ReadText(Entry()), "[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=Corvale\n"
                                              "Exec=\"/opt/Corvale Apps/bin/corvale\" /dde %f\n"
                                              "MimeType=audio/x-wav;audio/wav;audio/vnd.wave;\n"
                                              "Icon=corvale\n"
                                              "Terminal=false\n"
                                              "X-Written-At-Start=true\n");

    for (const int size : xdg::kThemeIconSizes) {
        const QImage icon(QString::fromStdString(DocumentIcon(size).string()));
        // An image that could not be loaded has size 0 by 0, so this also catches a missing file.
        // It has to pass before pixels are read.
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
    }
    // The 16-pixel art, each pixel repeated three times: sharp, not blurred.
    const QImage icon48(QString::fromStdString(DocumentIcon(48).string()));
    // The blank pixel covers 0 to 2 in both directions after tripling, so (2, 2) is its last
    // transparent pixel and (3, 0) the first coloured one. Smooth scaling would have mixed the two
    // at this edge.
    EXPECT_EQ(qAlpha(icon48.pixel(2, 2)), 0);
    EXPECT_EQ(icon48.pixel(3, 0), qRgb(0, 255, 255));
    const QImage app256(QString::fromStdString((m_root / "data/icons/hicolor/256x256/apps/corvale.png").string()));
    // 256 / 32 = 8, so the blank block spans 0 to 7 and the colour starts at 8.
    EXPECT_EQ(qAlpha(app256.pixel(7, 7)), 0);
    EXPECT_EQ(app256.pixel(8, 0), qRgb(255, 0, 0));

    // Every later start finds everything in place and writes nothing.
    const auto written = fs::last_write_time(UserMimeapps());
    EXPECT_TRUE(xdg::RegisterShellFileTypes(m_info).isDefault);
    // The time shows what the text comparison below cannot: a rewrite with the same content.
    EXPECT_EQ(fs::last_write_time(UserMimeapps()), written);
    EXPECT_EQ(desktoptest::ReadText(UserMimeapps()), "[Default Applications]\naudio/x-wav=corvale.desktop;\n");
}

// The program's entry lies in the user's folder and would outrank the system player just by
// listing the types. The registration therefore writes the player down as the explicit default for
// each type it answers for.
TEST_F(XdgTest, ASystemPlayerKeepsEveryTypeAndTheProgramIsOffered)
{
    InstallSystemPlayer();
    // The first start finds no entry of the program, the later ones find the one it wrote. The
    // answer must be the same in both situations.
    for (int start = 0; start < 3; ++start) {
        const xdg::ShellRegistrationResult result = xdg::RegisterShellFileTypes(m_info);
        EXPECT_FALSE(result.isDefault);
        EXPECT_EQ(result.existingDefault, kPlayer);
        const xdg::CMimeAssociations now(xdg::XdgFolders::FromEnvironment());
        for (const std::string& type : kWaveTypes) {
            EXPECT_EQ(now.DefaultApplication(type), kPlayer) << type << ", start " << start;
            // Being offered is separate from being the default: the program has to appear
            // somewhere in the list of applications, at whatever position.
            const std::vector<std::string> offered = now.Applications(type);
            EXPECT_NE(std::find(offered.begin(), offered.end(), "corvale.desktop"), offered.end()) << type;
        }
    }
    // After three starts each type still has one line with one id, so repeated starts add no
    // duplicates.
    EXPECT_EQ(desktoptest::ReadText(UserMimeapps()),
              "[Default Applications]\naudio/x-wav=org.other.Player.desktop;\n"
              "audio/wav=org.other.Player.desktop;\naudio/vnd.wave=org.other.Player.desktop;\n");
    // The document icon is installed only where the program is the default.
    EXPECT_FALSE(fs::exists(DocumentIcon(32)));
}

// The user's own lists already decide: the file stays byte for byte.
struct UsersListCase {
    const char* name;
    // The whole text of the user's list, written before the first start and expected unchanged
    // after the last.
    std::string mimeapps;
    // Also decides whether the document icon is expected to exist.
    bool isDefault;
};

class UsersList : public XdgTest, public ::testing::WithParamInterface<UsersListCase> {};

TEST_P(UsersList, IsLeftAsItWas)
{
    // Only audio/x-wav has a rival here, and the user's list already settles that type.
    InstallSystemPlayer("audio/x-wav;");
    desktoptest::WriteText(UserMimeapps(), GetParam().mimeapps);
    // The second start meets the entry written by the first, which must not tip the decision.
    for (int start = 0; start < 2; ++start)
        EXPECT_EQ(xdg::RegisterShellFileTypes(m_info).isDefault, GetParam().isDefault);
    EXPECT_EQ(desktoptest::ReadText(UserMimeapps()), GetParam().mimeapps);
    EXPECT_EQ(fs::exists(DocumentIcon(16)), GetParam().isDefault);
    // The entry is written in every case, so the program can be chosen even where another is the
    // default.
    EXPECT_TRUE(fs::exists(Entry()));
}

// In the first case the program is named too, but second, so the player answers and the result is
// false; the spaces around the equals sign must survive as well. In the second the order is
// reversed and the result is true. The third has no default at all, and the added association
// still beats the program's own listing.
INSTANTIATE_TEST_SUITE_P(
    Table, UsersList,
    ::testing::Values(
        UsersListCase{"ExplicitDefaultForAnother",
                      "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
                      "audio/x-wav = org.other.Player.desktop;corvale.desktop;\n\n[Removed Associations]\n"
                      "image/png=viewer.desktop;\n",
                      false},
        UsersListCase{"ExplicitDefaultForTheProgram",
                      "[Default Applications]\naudio/x-wav=corvale.desktop;org.other.Player.desktop;\n", true},
        UsersListCase{"AddedAssociationForAnother", "[Added Associations]\naudio/x-wav=org.other.Player.desktop;\n",
                      false}),
    [](const ::testing::TestParamInfo<UsersListCase>& info) { return std::string(info.param.name); });

// With empty folders the program would become the default. The user's removal alone prevents that,
// and no default line is added to get round it.
TEST_F(XdgTest, ARemovedAssociationIsRespectedEvenWithNothingElse)
{
    const std::string removed = "[Removed Associations]\naudio/x-wav=corvale.desktop;\n";
    desktoptest::WriteText(UserMimeapps(), removed);
    for (int start = 0; start < 2; ++start)
        EXPECT_FALSE(xdg::RegisterShellFileTypes(m_info).isDefault);
    EXPECT_EQ(desktoptest::ReadText(UserMimeapps()), removed);
    EXPECT_FALSE(fs::exists(DocumentIcon(16)));
}

// A FIFO stands for a list that exists but cannot be read. A plain blocking open would wait for a
// writer, so the test also needs the registration not to hang on it.
TEST_F(XdgTest, AListThatCannotBeReadIsNeverReplacedNorOutranked)
{
    InstallSystemPlayer();
    fs::create_directories(UserMimeapps().parent_path());
    // Without the FIFO the rest would test a missing list, which is a different case.
    ASSERT_EQ(::mkfifo(UserMimeapps().c_str(), 0600), 0);
    const xdg::ShellRegistrationResult result = xdg::RegisterShellFileTypes(m_info);
    EXPECT_FALSE(result.isDefault);
    // Storing a new list by renaming it over the old one would have left a regular file here.
    EXPECT_TRUE(fs::is_fifo(UserMimeapps()));
    EXPECT_FALSE(fs::exists(Entry())) << "without the player's default written down, no entry may outrank it";
}

TEST_F(XdgTest, AnInstalledEntryForThisProgramIsUsedAndNoneWritten)
{
    const fs::path program = m_root / "prefix/bin/corvale";
    // The content does not matter, but the file has to exist for two spellings of its path to be
    // recognised as one file.
    desktoptest::WriteText(program, "");
    m_info.programPath = program.string();
    xdg::ShellFileTypeInfo installed = m_info;
    // Differs from m_info's path as text yet leads to the same file, so comparing strings would
    // not find the match.
    installed.programPath = (m_root / "prefix/bin/../bin/corvale").string();
    desktoptest::WriteText(m_root / "usr-share/applications/corvale.desktop",
                           xdg::DesktopEntryText(xdg::DesktopEntryInfoOf(installed)));

    // An earlier start from a build folder wrote an entry of its own.
    xdg::ShellFileTypeInfo fromBuild = m_info;
    // The installed entry starts another program than this path, so the registration cannot use it
    // and writes one for the user.
    fromBuild.programPath = "/src/build/corvale";
    // The checks below are about the removal of this entry and would pass for the wrong reason had
    // it never been written.
    ASSERT_TRUE(xdg::RegisterShellFileTypes(fromBuild).entryWritten);
    ASSERT_TRUE(fs::exists(Entry()));
    ASSERT_TRUE(fs::exists(DocumentIcon(16)));
    // Cleared so that icons found later could come only from the next registration.
    fs::remove_all(m_root / "data/icons");

    const xdg::ShellRegistrationResult result = xdg::RegisterShellFileTypes(m_info);
    EXPECT_TRUE(result.usesInstalledEntry);
    EXPECT_TRUE(result.isDefault);
    EXPECT_FALSE(fs::exists(Entry())) << "the earlier start's entry would hide the installed one";
    // The header alone, with no types: a listing left over here would still name the entry that
    // was just removed.
    EXPECT_EQ(desktoptest::ReadText(m_root / "data/applications/mimeinfo.cache"), "[MIME Cache]\n");
    EXPECT_FALSE(fs::exists(m_root / "data/icons")) << "the installation's icons answer";

    // One the user made is theirs.
    desktoptest::WriteText(Entry(), "[Desktop Entry]\nType=Application\nName=Mine\nExec=/bin/true\n");
    // The user's entry lacks the X-Written-At-Start key that a written one has, and it stays
    // although the installed entry is in use.
    EXPECT_TRUE(xdg::RegisterShellFileTypes(m_info).usesInstalledEntry);
    EXPECT_TRUE(fs::exists(Entry()));

    // An entry of the same name for another program is not this one's.
    m_info.programPath = "/usr/bin/corvale";
    // The id still matches the installed entry but the program it starts does not, so the id alone
    // is not enough.
    EXPECT_FALSE(xdg::RegisterShellFileTypes(m_info).usesInstalledEntry);
    EXPECT_TRUE(fs::exists(Entry()));
}

TEST_F(XdgTest, DesktopDatabaseIsRefreshedOnlyWhenTheEntryChanged)
{
    // The script appends its arguments, one per line, to a file beside itself. Since it appends, a
    // second call would show as further lines.
    InstallTool("update-desktop-database", "printf '%s\\n' \"$@\" >> \"${0%/*}/args\"\n");
    EXPECT_TRUE(xdg::RegisterShellFileTypes(m_info).databaseRefreshed);
    EXPECT_FALSE(xdg::RegisterShellFileTypes(m_info).databaseRefreshed);
    // One call's worth of arguments after two registrations: the second found the entry unchanged
    // and did not run the tool.
    EXPECT_EQ(desktoptest::ReadText(m_root / "bin/args"), "-q\n" + (m_root / "data/applications").string() + "\n");
}

TEST(ExecQuoting, ArgumentsAreQuotedAsTheEntryFormatRequiresAndReadBack)
{
    // Two layers apply. Quoting wraps the argument and puts a backslash before a double quote,
    // backtick, dollar sign or backslash; the entry's string format then doubles each backslash.
    // So a\b has two backslashes after the first layer and four after the second, and $HOME gets
    // two in front. A percent sign is doubled without needing quotes, and a newline becomes a
    // backslash and n.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/corvale", "/usr/bin/corvale"},
        {"/opt/My Apps/corvale", "\"/opt/My Apps/corvale\""},
        {"/opt/50%/corvale", "/opt/50%%/corvale"},
        {"/opt/50% off/corvale", "\"/opt/50%% off/corvale\""},
        {"/opt/$HOME/corvale", "\"/opt/\\\\$HOME/corvale\""},
        {"/opt/a\"b/corvale", "\"/opt/a\\\\\"b/corvale\""},
        {"/opt/a\\b/corvale", "\"/opt/a\\\\\\\\b/corvale\""},
        {"/opt/`x`/corvale", "\"/opt/\\\\`x\\\\`/corvale\""},
        {"/opt/it's/corvale", "\"/opt/it's/corvale\""},
        {"/opt/new\nline", "\"/opt/new\\nline\""},
    };
    for (const auto& [argument, quoted] : cases) {
        EXPECT_EQ(xdg::QuoteExecArgument(argument), quoted) << argument;
        xdg::DesktopEntryInfo info;
        info.name = "X";
        info.programPath = argument;
        // Puts something after the program on the Exec line, so reading back has to stop where the
        // program's argument ends.
        info.shellSwitch = "/dde";
        const std::string entry = xdg::DesktopEntryText(info);
        // The way back undoes both layers and the doubled percent signs; it has to return the
        // exact path for each case.
        EXPECT_EQ(xdg::ExecProgramOf(entry), argument) << entry;
    }
}

TEST(MimeappsList, OneDefaultIsEditedAndEveryOtherLineKept)
{
    // A last line without a newline gets one before the new group is added. In
    // a.desktop;corvale.desktop the program moves to the front and its old place goes, giving
    // corvale.desktop;a.desktop;. A new line goes at the end of its group, ahead of the blank line
    // that follows. Keys match whole and within their group: audio/x-wav-extra and the audio/x-wav
    // line under [Other] stay as they are.
    const std::tuple<const char*, const char*> cases[] = {
        {"", "[Default Applications]\naudio/x-wav=corvale.desktop;\n"},
        {"[Added Associations]\na/b=x.desktop;",
         "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\naudio/x-wav=corvale.desktop;\n"},
        {"[Default Applications]\naudio/x-wav=\n", "[Default Applications]\naudio/x-wav=corvale.desktop;\n"},
        {"[Default Applications]\naudio/x-wav = a.desktop;corvale.desktop\n",
         "[Default Applications]\naudio/x-wav=corvale.desktop;a.desktop;\n"},
        {"[Default Applications]\ntext/plain=editor.desktop;\n\n[Added Associations]\nimage/png=viewer.desktop;\n",
         "[Default Applications]\ntext/plain=editor.desktop;\naudio/x-wav=corvale.desktop;\n\n[Added Associations]\n"
         "image/png=viewer.desktop;\n"},
        {"[Default Applications]\naudio/x-wav-extra=y.desktop\n[Other]\naudio/x-wav=z.desktop\n",
         "[Default Applications]\naudio/x-wav-extra=y.desktop\naudio/x-wav=corvale.desktop;\n[Other]\n"
         "audio/x-wav=z.desktop\n"},
    };
    // Compares the complete text, so a change to a neighbouring line, its spacing or its order
    // fails as well.
    for (const auto& [before, after] : cases)
        EXPECT_EQ(xdg::WithDefaultApplication(before, "audio/x-wav", "corvale.desktop"), after) << before;
}

} // namespace
