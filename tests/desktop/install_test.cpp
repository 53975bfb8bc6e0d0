// The installation: cmake --install into a fresh prefix gives a program, a
// desktop entry and AppStream metainfo that the desktop's validators pass,
// sharp icons at every hicolor size and a man page; the installed program,
// started with that prefix on the XDG path, agrees with the installed entry
// and writes no entry of its own.
#include "tests/desktop/private_desktop.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

// Runs a command to its end: its exit status (-1 when it did not run), its
// output in output.
int RunCommand(const QString& program, const QStringList& arguments, std::string* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = process.readAll().toStdString();
    return process.exitCode();
}

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The resources' 16-colour palette: a sharp scaling adds no other colour.
bool IsPaletteColour(QRgb pixel)
{
    static const std::set<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return qAlpha(pixel) == 0 || (qAlpha(pixel) == 255 && palette.count(pixel | 0xff000000u) == 1);
}

class Install : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        m_root = TestFolder();
        m_prefix = m_root / "prefix";
        std::string output;
        ASSERT_EQ(RunCommand(QStringLiteral(CORVALE_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(CORVALE_BUILD_DIR),
                              QStringLiteral("--prefix"), Q(m_prefix)},
                             &output),
                  0)
            << output;
    }

    fs::path m_root;
    fs::path m_prefix;
};

TEST_F(Install, GivesValidDesktopFilesSharpIconsAndAManPage)
{
    const fs::path entry = m_prefix / "share/applications/corvale.desktop";
    std::string output;
    EXPECT_EQ(RunCommand(QStringLiteral("desktop-file-validate"), {Q(entry)}, &output), 0) << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(RunCommand(QStringLiteral("appstreamcli"),
                         {QStringLiteral("validate"), QStringLiteral("--no-net"),
                          Q(m_prefix / "share/metainfo/org.brackwell.Corvale.metainfo.xml")},
                         &output),
              0)
        << output;
    EXPECT_TRUE(fs::is_regular_file(m_prefix / "bin/corvale"));
    EXPECT_TRUE(fs::is_regular_file(m_prefix / "share/man/man1/corvale.1"));

    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string pixels = std::to_string(size);
        const QImage icon(Q(m_prefix / "share/icons/hicolor" / (pixels + "x" + pixels) / "apps/corvale.png"));
        ASSERT_EQ(icon.size(), QSize(size, size));
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                ASSERT_TRUE(IsPaletteColour(icon.pixel(x, y))) << size << " px at " << x << "," << y;
                opaque += qAlpha(icon.pixel(x, y)) != 0;
            }
        EXPECT_GT(opaque, size * size / 8) << size;
    }
}

TEST_F(Install, TheInstalledProgramAgreesWithTheInstalledEntry)
{
    const PrivateDesktop desktop(m_root / "desktop", true);
    // The prefix's share folder is the desktop's one system data folder,
    // its program the one "corvale" on PATH; the desktop database is
    // brought up to date as a package's trigger would.
    fs::remove_all(desktop.SystemData());
    fs::create_directory_symlink(m_prefix / "share", desktop.SystemData());
    fs::create_symlink(m_prefix / "bin/corvale", desktop.Bin() / "corvale");
    ASSERT_EQ(RunCommand(QStringLiteral("update-desktop-database"), {Q(m_prefix / "share/applications")}), 0);

    const QString installed = Q(m_prefix / "bin/corvale");
    for (int start = 0; start < 2; ++start) {
        const auto running = desktop.Start({}, m_root, {{}, 0, installed});
        ASSERT_TRUE(desktop.WaitUntilAnInstanceListens());
        EXPECT_EQ(ExitStatusOf(*desktop.Start({QStringLiteral("/dde")}, m_root, {{}, 0, installed})), 0);
        EXPECT_EQ(EndSession(*running), 0);
    }
    EXPECT_FALSE(fs::exists(desktop.DataHome() / "applications/corvale.desktop")) << "no second, competing entry";
    EXPECT_FALSE(fs::exists(desktop.ConfigHome() / "mimeapps.list")) << "the installed entry answers already";
    const std::string gio =
        desktop.RunTool(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("audio/x-wav")});
    EXPECT_EQ(gio.substr(0, gio.find('\n')), "Default application for “audio/x-wav”: corvale.desktop") << gio;
    EXPECT_TRUE(fs::exists(desktop.DataHome() / "icons/hicolor/32x32/mimetypes/audio-x-wav.png"));

    // The program from the build folder is another program: its entry
    // points at the build.
    const auto fromBuild = desktop.Start({}, m_root);
    ASSERT_TRUE(desktop.WaitUntilAnInstanceListens());
    EXPECT_EQ(ExitStatusOf(*desktop.Start({QStringLiteral("/dde")}, m_root)), 0);
    EXPECT_EQ(EndSession(*fromBuild), 0);
    EXPECT_NE(desktop.DesktopEntry().find("\nExec=" + fs::canonical(CORVALE_PROGRAM).string() + " /dde %f\n"),
              std::string::npos)
        << desktop.DesktopEntry();
}

} // namespace
} // namespace desktoptest
