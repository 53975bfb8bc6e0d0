// The status bar's lock indicators on a real X server: pressing Caps Lock
// shows "CAP" without anything else happening in the program (the server's
// indicator notification is what updates it), and pressing it again takes
// it away. The pictures are kept: status-caps-off.png, status-caps-on.png.
#include "testkit/harness/screen_image.h"
#include "tests/e2e/program/corvale_test.h"

namespace e2e {
namespace {

constexpr Seconds kSettle(0.5);
// The status bar's height and more, from the main window's bottom edge.
constexpr int kStatusBarRoom = 24;

using KeyLocksTest = CorvaleTest;

TEST_F(KeyLocksTest, CapsLockShowsAndHidesTheCapIndicator)
{
    StartWith({});
    const auto statusBar = [this] {
        WindowGeometry strip = GetWindowGeometry(m_display, m_mainWindow);
        strip.y += strip.height - kStatusBarRoom;
        strip.height = kStatusBarRoom;
        return CaptureScreen(m_display).Crop(strip);
    };
    m_input.Focus(m_mainWindow);
    Wait(kSettle);
    const ScreenImage off = statusBar();
    off.SavePng(m_artifacts / "status-caps-off.png");

    m_input.Key("Caps_Lock");
    Wait(kSettle);
    const ScreenImage on = statusBar();
    on.SavePng(m_artifacts / "status-caps-on.png");
    EXPECT_FALSE(on == off) << "CAP shows";

    m_input.Key("Caps_Lock");
    Wait(kSettle);
    EXPECT_TRUE(statusBar() == off) << "CAP goes";
}

} // namespace
} // namespace e2e
