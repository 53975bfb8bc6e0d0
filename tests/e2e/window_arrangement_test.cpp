// The document windows under a real window manager (Openbox), as a user
// sees them: Window > Tile and Cascade arrange them inside the main window
// and leave the main window where and as large as it was, a main window
// made smaller by the user keeps its size and scrolls, Ctrl+F6 and Ctrl+F4
// walk and close the document windows, and the sliders are drawn whole at
// 1x and 2x scaling. The pictures are kept as artefacts: tile.png,
// tile-1024x768.png, cascade.png, scroll-bars.png, sliders.png and
// sliders-2x.png.
#include "testkit/harness/screen_image.h"
#include "testkit/harness/window_manager.h"
#include "tests/e2e/program/corvale_test.h"

namespace e2e {
namespace {

constexpr Seconds kSettle(0.7);

bool SameGeometry(const WindowGeometry& a, const WindowGeometry& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Describe(const WindowGeometry& g)
{
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
           std::to_string(g.y);
}

class WindowArrangementTest : public CorvaleTest {
protected:
    using CorvaleTest::CorvaleTest;

    std::vector<std::filesystem::path> Tones(int count)
    {
        std::vector<std::filesystem::path> files;
        for (int i = 0; i < count; ++i)
            files.push_back(WriteTone("tone" + std::to_string(i + 1) + ".wav", 300.0 + 50.0 * i, 5.0));
        return files;
    }

    WindowGeometry Main() const { return GetWindowGeometry(m_display, m_mainWindow); }

    // The main window with its frame's title bar.
    void SaveMainWindow(const std::string& name) const
    {
        WindowGeometry framed = Main();
        framed.y = std::max(0, framed.y - kTitleBarRoom);
        framed.height += kTitleBarRoom;
        CaptureScreen(m_display).Crop(framed).SavePng(m_artifacts / name);
    }

    static constexpr int kTitleBarRoom = 22;

    WindowManager m_windowManager{m_display, m_artifacts / "openbox.log"};
};

TEST_F(WindowArrangementTest, TileAndCascadeStayInsideTheMainWindowWhichNeverMovesOrGrows)
{
    const std::vector<std::filesystem::path> files = Tones(10);
    StartWith({files.front()});
    const WindowGeometry shown = Main();
    for (std::size_t i = 1; i < files.size(); ++i)
        OpenAlso(files[i]);
    EXPECT_TRUE(SameGeometry(Main(), shown)) << "opening windows: " << Describe(Main()) << " was " << Describe(shown);

    MenuCommand({"alt+w", "t"});
    Wait(kSettle);
    EXPECT_TRUE(SameGeometry(Main(), shown)) << "Tile: " << Describe(Main()) << " was " << Describe(shown);
    EXPECT_LE(Main().x + Main().width, m_display.Width()) << "on the screen";
    SaveMainWindow("tile.png");

    MenuCommand({"alt+w", "c"});
    Wait(kSettle);
    EXPECT_TRUE(SameGeometry(Main(), shown)) << "Cascade: " << Describe(Main()) << " was " << Describe(shown);
    SaveMainWindow("cascade.png");

    // The user makes the main window smaller: it keeps that size, through
    // Tile too, and scroll bars reach the windows beyond it.
    RunChecked({"xdotool", "windowsize", "--sync", std::to_string(m_mainWindow), "640", "420"},
               m_display.ClientEnvironment());
    Wait(kSettle);
    const WindowGeometry smaller = Main();
    EXPECT_EQ(smaller.width, 640);
    EXPECT_EQ(smaller.height, 420);
    MenuCommand({"alt+w", "t"});
    Wait(kSettle);
    EXPECT_TRUE(SameGeometry(Main(), smaller)) << "Tile: " << Describe(Main()) << " was " << Describe(smaller);
    SaveMainWindow("scroll-bars.png");
}

// A smaller screen, where Tile once grew the main window past its edge.
class SmallScreenTest : public WindowArrangementTest {
protected:
    SmallScreenTest() : WindowArrangementTest(1024, 768) {}
};

TEST_F(SmallScreenTest, TileKeepsTheMainWindowOnTheScreen)
{
    const std::vector<std::filesystem::path> files = Tones(5);
    StartWith(files);
    const WindowGeometry shown = Main();
    MenuCommand({"alt+w", "t"});
    Wait(kSettle);
    EXPECT_TRUE(SameGeometry(Main(), shown)) << "Tile: " << Describe(Main()) << " was " << Describe(shown);
    EXPECT_LE(Main().x + Main().width, m_display.Width()) << "on the screen";
    SaveMainWindow("tile-1024x768.png");
}

TEST_F(WindowArrangementTest, CtrlF6ActivatesTheNextDocumentWindowAndCtrlF4ClosesIt)
{
    const std::vector<std::filesystem::path> files = Tones(3);
    StartWith(files);
    MenuCommand({"ctrl+F6"});
    WaitForMainWindow(files[0].filename().string());
    MenuCommand({"ctrl+F4"});
    WaitForMainWindow(files[2].filename().string());
    MenuCommand({"ctrl+F4"});
    MenuCommand({"ctrl+F4"});
    WaitForMainWindow();
}

class SliderPictureTest : public WindowArrangementTest, public testing::WithParamInterface<const char*> {};

TEST_P(SliderPictureTest, TheFormShowsWholeSliders)
{
    const std::string scale = GetParam();
    const auto tone = WriteTone("tone.wav", 440.0, 5.0);
    Start(ProgramPath(), {tone.string()}, m_sound.ClientEnvironment().Set("QT_SCALE_FACTOR", scale));
    WaitForMainWindow(tone.filename().string());
    Wait(kSettle);
    SaveMainWindow(scale == "1" ? "sliders.png" : "sliders-" + scale + "x.png");
    EXPECT_LE(Main().x + Main().width, m_display.Width());
}

INSTANTIATE_TEST_SUITE_P(Scales, SliderPictureTest, testing::Values("1", "2"));

} // namespace
} // namespace e2e
