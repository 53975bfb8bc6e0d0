#include "shellregistration.h"
#include "pixelart.h"
#include "test_application.h"

#include <QImage>

#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

afx::PixelArt SolidArt(int size, char colour)
{
    afx::PixelArt art{size, size, std::vector<std::string>(static_cast<std::size_t>(size), std::string(size, colour))};
    art.rows[0][0] = ' ';
    return art;
}

// Every test gets empty user and system folders of its own and a PATH that
// holds only the tools a test installs, so that nothing of the machine's
// own desktop setup takes part.
class ShellRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        const fs::path home = std::getenv("HOME");
        m_root = home / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dataHome = m_root / "data";
        m_configHome = m_root / "config";
        m_systemConfig = m_root / "etc-xdg";
        m_systemData = m_root / "usr-share";
        m_bin = m_root / "bin";
        for (const fs::path& dir : {m_dataHome, m_configHome, m_systemConfig, m_systemData, m_bin})
            fs::create_directories(dir);
        Set("XDG_DATA_HOME", m_dataHome);
        Set("XDG_CONFIG_HOME", m_configHome);
        Set("XDG_CONFIG_DIRS", m_systemConfig);
        Set("XDG_DATA_DIRS", m_systemData);
        Set("PATH", m_bin);
        ::unsetenv("XDG_CURRENT_DESKTOP");

        m_info.applicationName = "Corvale";
        m_info.desktopId = "corvale";
        m_info.programPath = "/opt/Corvale Apps/bin/corvale";
        m_info.typeId = "Wave.Document";
        m_info.typeName = "Wave Document";
        m_info.extension = ".wav";
        m_info.mimeTypes = afx::MimeTypesForExtension(".wav");
        m_info.documentIcon = {afx::PixelArtImage(SolidArt(32, 'c')), afx::PixelArtImage(SolidArt(16, 'e'))};
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    void Set(const char* name, const fs::path& value)
    {
        if (!m_saved.count(name))
            m_saved[name] = std::getenv(name) ? std::getenv(name) : "";
        ::setenv(name, value.c_str(), 1);
    }
    void InstallTool(const char* name, const std::string& script) const
    {
        const fs::path tool = m_bin / name;
        WriteFile(tool, "#!/bin/sh\n" + script);
        fs::permissions(tool, fs::perms::owner_all);
    }
    fs::path Entry() const { return m_dataHome / "applications" / "corvale.desktop"; }
    fs::path UserMimeapps() const { return m_configHome / "mimeapps.list"; }

    fs::path m_root, m_dataHome, m_configHome, m_systemConfig, m_systemData, m_bin;
    std::map<std::string, std::string> m_saved;
    afx::ShellFileTypeInfo m_info;
};

constexpr const char* kExpectedEntry = "[Desktop Entry]\n"
                                       "Type=Application\n"
                                       "Name=Corvale\n"
                                       "Exec=\"/opt/Corvale Apps/bin/corvale\" /dde %f\n"
                                       "MimeType=audio/x-wav;audio/wav;\n"
                                       "Icon=corvale-wave-document\n"
                                       "Terminal=false\n";

TEST_F(ShellRegistrationTest, WithNoDefaultWritesEntryAndIconsAndBecomesTheDefault)
{
    const afx::ShellRegistrationResult result = afx::RegisterShellFileTypes(m_info);
    EXPECT_TRUE(result.entryWritten);
    EXPECT_TRUE(result.iconsInstalled);
    EXPECT_TRUE(result.defaultSet);
    EXPECT_FALSE(result.databaseRefreshed); // no tool installed: not an error
    EXPECT_EQ(result.existingDefault, "");

    EXPECT_EQ(ReadFile(Entry()), kExpectedEntry);
    EXPECT_EQ(ReadFile(UserMimeapps()), "[Default Applications]\naudio/x-wav=corvale.desktop;\n");

    const fs::path theme = m_dataHome / "icons" / "hicolor";
    const QImage large(QString::fromStdString((theme / "32x32/mimetypes/corvale-wave-document.png").string()));
    const QImage small(QString::fromStdString((theme / "16x16/mimetypes/corvale-wave-document.png").string()));
    ASSERT_EQ(large.size(), QSize(32, 32));
    ASSERT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(large.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
    EXPECT_EQ(small.pixel(5, 5), qRgb(0, 255, 255));
}

TEST_F(ShellRegistrationTest, ApplicationIconNamesTheEntryAndMissingSizesAreScaled)
{
    m_info.documentIcon = {afx::PixelArtImage(SolidArt(32, 'c'))};
    m_info.applicationIcon = {afx::PixelArtImage(SolidArt(32, '9'))};
    EXPECT_TRUE(afx::RegisterShellFileTypes(m_info).iconsInstalled);

    EXPECT_NE(ReadFile(Entry()).find("\nIcon=corvale\n"), std::string::npos);
    const fs::path theme = m_dataHome / "icons" / "hicolor";
    const QImage appSmall(QString::fromStdString((theme / "16x16/apps/corvale.png").string()));
    const QImage docSmall(QString::fromStdString((theme / "16x16/mimetypes/corvale-wave-document.png").string()));
    ASSERT_EQ(appSmall.size(), QSize(16, 16));
    ASSERT_EQ(docSmall.size(), QSize(16, 16));
    EXPECT_EQ(appSmall.pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(docSmall.pixel(8, 8), qRgb(0, 0, 255));
}

struct ExistingDefaultCase {
    const char* where;
    const char* file; // relative to the test's root
    const char* text;
    const char* desktop = nullptr; // XDG_CURRENT_DESKTOP
};

class ExistingDefault : public ShellRegistrationTest,
                        public ::testing::WithParamInterface<ExistingDefaultCase> {};

TEST_P(ExistingDefault, IsLeftUntouched)
{
    const ExistingDefaultCase& param = GetParam();
    if (param.desktop)
        ::setenv("XDG_CURRENT_DESKTOP", param.desktop, 1);
    const fs::path file = m_root / param.file;
    WriteFile(file, param.text);

    const afx::ShellRegistrationResult result = afx::RegisterShellFileTypes(m_info);
    EXPECT_TRUE(result.entryWritten);
    EXPECT_FALSE(result.defaultSet);
    EXPECT_EQ(result.existingDefault, "org.other.Player.desktop");
    EXPECT_EQ(ReadFile(file), param.text);
    if (file != UserMimeapps()) {
        EXPECT_FALSE(fs::exists(UserMimeapps()));
    }
    ::unsetenv("XDG_CURRENT_DESKTOP");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExistingDefault,
    ::testing::Values(
        ExistingDefaultCase{"UserConfig", "config/mimeapps.list",
                            "[Added Associations]\naudio/x-wav=corvale.desktop;\n\n"
                            "[Default Applications]\ntext/plain=editor.desktop\n"
                            "audio/x-wav = org.other.Player.desktop;corvale.desktop;\n"},
        ExistingDefaultCase{"UserConfigAlias", "config/mimeapps.list",
                            "[Default Applications]\naudio/wav=org.other.Player.desktop\n"},
        ExistingDefaultCase{"DesktopSpecific", "config/gnome-mimeapps.list",
                            "[Default Applications]\naudio/x-wav=org.other.Player.desktop;\n", "GNOME"},
        ExistingDefaultCase{"SystemConfig", "etc-xdg/mimeapps.list",
                            "[Default Applications]\naudio/x-wav=org.other.Player.desktop;\n"},
        ExistingDefaultCase{"UserData", "data/applications/mimeapps.list",
                            "[Default Applications]\naudio/x-wav=org.other.Player.desktop;\n"},
        ExistingDefaultCase{"SystemDataLegacy", "usr-share/applications/defaults.list",
                            "[Default Applications]\naudio/x-wav=org.other.Player.desktop\n"}),
    [](const ::testing::TestParamInfo<ExistingDefaultCase>& info) { return std::string(info.param.where); });

TEST_F(ShellRegistrationTest, DefaultAlreadyOursStaysAndOtherSettingsAreKept)
{
    const std::string before = "[Added Associations]\ntext/plain=editor.desktop;\n\n"
                               "[Default Applications]\naudio/x-wav=corvale.desktop;org.other.Player.desktop;\n"
                               "\n[Removed Associations]\nimage/png=viewer.desktop;\n";
    WriteFile(UserMimeapps(), before);
    const afx::ShellRegistrationResult first = afx::RegisterShellFileTypes(m_info);
    EXPECT_TRUE(first.defaultSet);
    EXPECT_EQ(ReadFile(UserMimeapps()), before);

    // Every start registers again, with the same outcome.
    const afx::ShellRegistrationResult second = afx::RegisterShellFileTypes(m_info);
    EXPECT_TRUE(second.defaultSet);
    EXPECT_EQ(ReadFile(UserMimeapps()), before);
    EXPECT_EQ(ReadFile(Entry()), kExpectedEntry);
}

TEST_F(ShellRegistrationTest, DefaultIsAddedBesideTheUsersOtherChoices)
{
    WriteFile(UserMimeapps(), "[Default Applications]\ntext/plain=editor.desktop;\n\n[Added Associations]\n"
                              "image/png=viewer.desktop;\n");
    EXPECT_TRUE(afx::RegisterShellFileTypes(m_info).defaultSet);
    EXPECT_EQ(ReadFile(UserMimeapps()), "[Default Applications]\ntext/plain=editor.desktop;\n"
                                        "audio/x-wav=corvale.desktop;\n\n[Added Associations]\n"
                                        "image/png=viewer.desktop;\n");
}

TEST_F(ShellRegistrationTest, QueryToolIsAskedBeforeTheEntryExists)
{
    // Like xdg-mime on a desktop where another player handles the type: it
    // would name our entry once that exists.
    InstallTool("xdg-mime", "[ \"$1 $2 $3\" = \"query default audio/x-wav\" ] || exit 1\n"
                            "if [ -e \"$XDG_DATA_HOME/applications/corvale.desktop\" ]; then\n"
                            "  echo corvale.desktop\nelse\n  echo org.other.Player.desktop\nfi\n");
    const afx::ShellRegistrationResult result = afx::RegisterShellFileTypes(m_info);
    EXPECT_TRUE(result.entryWritten);
    EXPECT_FALSE(result.defaultSet);
    EXPECT_EQ(result.existingDefault, "org.other.Player.desktop");
    EXPECT_FALSE(fs::exists(UserMimeapps()));
}

TEST_F(ShellRegistrationTest, QueryToolWithoutAnAnswerLeavesTheChoiceOpen)
{
    InstallTool("xdg-mime", "exit 0\n");
    EXPECT_TRUE(afx::RegisterShellFileTypes(m_info).defaultSet);
    InstallTool("xdg-mime", "echo corvale.desktop\n");
    EXPECT_TRUE(afx::RegisterShellFileTypes(m_info).defaultSet);
    EXPECT_EQ(ReadFile(UserMimeapps()), "[Default Applications]\naudio/x-wav=corvale.desktop;\n");
}

TEST_F(ShellRegistrationTest, DesktopDatabaseIsRefreshedWithTheApplicationsFolder)
{
    InstallTool("update-desktop-database", "printf '%s\\n' \"$@\" > \"${0%/*}/args\"\n");
    EXPECT_TRUE(afx::RegisterShellFileTypes(m_info).databaseRefreshed);
    EXPECT_EQ(ReadFile(m_bin / "args"), "-q\n" + (m_dataHome / "applications").string() + "\n");

    InstallTool("update-desktop-database", "exit 2\n");
    const afx::ShellRegistrationResult failed = afx::RegisterShellFileTypes(m_info);
    EXPECT_FALSE(failed.databaseRefreshed);
    EXPECT_TRUE(failed.entryWritten);
}

TEST_F(ShellRegistrationTest, EntryIsReplacedAtomicallyAndKeepsNoTemporaries)
{
    WriteFile(Entry(), "stale");
    ASSERT_TRUE(afx::RegisterShellFileTypes(m_info).entryWritten);
    EXPECT_EQ(ReadFile(Entry()), kExpectedEntry);
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(m_dataHome / "applications"))
        names.push_back(item.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"corvale.desktop"});
}

TEST(ExecQuoting, ArgumentsAreQuotedAndEscapedAsTheEntryFormatRequires)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/corvale", "/usr/bin/corvale"},
        {"/dde", "/dde"},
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
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(afx::QuoteExecArgument(argument), quoted) << argument;
}

TEST(WithDefaultApplication, WritesOnlyTheOneDefault)
{
    const std::tuple<const char*, const char*> cases[] = {
        {"", "[Default Applications]\naudio/x-wav=corvale.desktop;\n"},
        {"[Added Associations]\na/b=x.desktop;",
         "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\naudio/x-wav=corvale.desktop;\n"},
        {"[Default Applications]\naudio/x-wav=\n", "[Default Applications]\naudio/x-wav=corvale.desktop;\n"},
        {"[Default Applications]\naudio/x-wav = a.desktop;corvale.desktop\n",
         "[Default Applications]\naudio/x-wav=corvale.desktop;a.desktop;\n"},
        {"[Default Applications]\naudio/x-wav-extra=y.desktop\n[Other]\naudio/x-wav=z.desktop\n",
         "[Default Applications]\naudio/x-wav-extra=y.desktop\naudio/x-wav=corvale.desktop;\n[Other]\n"
         "audio/x-wav=z.desktop\n"},
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ(afx::WithDefaultApplication(before, "audio/x-wav", "corvale.desktop"), after) << before;
}

TEST(MimeTypes, WaveDocumentsUseTheDesktopsSpelling)
{
    const std::vector<std::string> wave = {"audio/x-wav", "audio/wav"};
    EXPECT_EQ(afx::MimeTypesForExtension(".wav"), wave);
    EXPECT_EQ(afx::MimeTypesForExtension(".WAV"), wave);
}

} // namespace
