// A large file opened in the running program: its window shows, painted,
// before the file has been read, the busy cursor shows while it is read,
// and a click made meanwhile is handled once, afterwards.
#include "res/resource.h"
#include "testkit/harness/program_handoff.h"
#include "testkit/harness/screen_image.h"
#include "tests/e2e/program/corvale_test.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>

namespace e2e {
namespace {

const std::string kApplication = "Corvale";
// A gibibyte of samples: about three seconds of reading here.
constexpr std::uint32_t kDataBytes = 1u << 30;

// A 16-bit stereo 48 kHz wave file of silence, sparse on the disk.
std::filesystem::path WriteLargeSilence(const std::filesystem::path& path)
{
    const auto le32 = [](std::ofstream& out, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            out.put(static_cast<char>((value >> (8 * byte)) & 0xFF));
    };
    const auto le16 = [](std::ofstream& out, std::uint16_t value) {
        out.put(static_cast<char>(value & 0xFF));
        out.put(static_cast<char>(value >> 8));
    };
    {
        std::ofstream out(path, std::ios::binary);
        out.write("RIFF", 4);
        le32(out, 36 + kDataBytes);
        out.write("WAVEfmt ", 8);
        le32(out, 16);
        le16(out, 1);
        le16(out, 2);
        le32(out, 48000);
        le32(out, 48000 * 4);
        le16(out, 4);
        le16(out, 16);
        out.write("data", 4);
        le32(out, kDataBytes);
    }
    std::filesystem::resize_file(path, 44 + std::uintmax_t{kDataBytes});
    return path;
}

class LargeFileTest : public CorvaleTest {
protected:
    LargeFileTest() { m_programEnvironment = m_bus.ClientEnvironment(); }

    AccessibilityBus m_bus;
};

// Where two pictures of the screen differ within `area`: the smallest
// rectangle holding every changed pixel (empty when none changed).
WindowGeometry ChangedBox(const ScreenImage& before, const ScreenImage& after, const WindowGeometry& area)
{
    int left = area.x + area.width;
    int top = area.y + area.height;
    int right = area.x - 1;
    int bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (!(before.At(x, y) == after.At(x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < left ? WindowGeometry{} : WindowGeometry{left, top, right - left + 1, bottom - top + 1};
}

// A document window is found, while it is still at the framework's first
// size, by what it changed on the screen: a small file's window shows
// where the form sits inside the window it draws.
TEST_F(LargeFileTest, ItsWindowIsPaintedAndTheCursorBusyWhileItIsRead)
{
    const auto large = WriteLargeSilence(m_artifacts / "large.wav");
    StartWith({});
    const WindowGeometry main = GetWindowGeometry(m_display, m_mainWindow);
    const ScreenImage empty = CaptureSettledScreen(m_display);
    OpenAlso(WriteTone("small.wav", 440.0, 1.0));
    LocateForm();
    // The document area: below the tool bar, above the status bar.
    constexpr int kAboveForm = 40;
    constexpr int kStatusBar = 30;
    const WindowGeometry area{main.x, m_form.y - kAboveForm, main.width,
                              main.y + main.height - kStatusBar - (m_form.y - kAboveForm)};
    const WindowGeometry smallWindow = ChangedBox(empty, CaptureScreen(m_display), area);
    const Point formInWindow{m_form.x - smallWindow.x, m_form.y - smallWindow.y};
    CloseActiveDocument();
    WaitForMainWindow();
    m_input.MoveTo(main.Center());
    const CursorImage idle = CurrentCursor(m_display);
    const ScreenImage emptyAgain = CaptureSettledScreen(m_display);

    OpenInRunningProgram(m_display, ProgramPath(), large, m_sound.ClientEnvironment(), m_artifacts / "second-start");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    WindowGeometry largeWindow;
    while (largeWindow.width < smallWindow.width && std::chrono::steady_clock::now() < deadline)
        largeWindow = ChangedBox(emptyAgain, CaptureScreen(m_display), area);
    const std::string titleWhenPainted = GetWindowTitle(m_display, m_mainWindow);
    const CursorImage whileReading = CurrentCursor(m_display);
    m_form = {largeWindow.x + formInWindow.x, largeWindow.y + formInWindow.y};
    ClickControl(IDC_LOOP);
    Screenshot(m_display, m_artifacts / "while-reading.png");
    ASSERT_GE(largeWindow.width, smallWindow.width) << "the new window was painted";
    EXPECT_EQ(titleWhenPainted.find("large.wav"), std::string::npos)
        << "painted before the file was read: " << titleWhenPainted;
    EXPECT_NE(whileReading, idle) << "the busy cursor";

    WaitForMainWindow("large.wav");
    const auto tree = m_bus.TreeOnceItHolds(kApplication, "check box", "Loop");
    EXPECT_EQ(Find(tree, "check box", "Loop").front().value, "checked") << "the click came through, once";
    m_input.MoveTo(main.Center());
    EXPECT_EQ(CurrentCursor(m_display), idle) << "the busy cursor went with the reading";
}

} // namespace
} // namespace e2e
