#include "tests/e2e/program/message_box_check.h"

#include "testkit/harness/child_process.h"
#include "testkit/harness/input.h"
#include "testkit/harness/screen_image.h"
#include "testkit/harness/window_titles.h"

#include <chrono>
#include <thread>

namespace e2e {

namespace {

constexpr Seconds kDrawTimeout(5);
constexpr auto kLookInterval = std::chrono::milliseconds(100);

ScreenImage PictureOf(const XServer& server, WindowId window)
{
    return CaptureScreen(server).Crop(GetWindowGeometry(server, window));
}

bool OfOneColour(const ScreenImage& image)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (!(image.At(x, y) == image.At(0, 0)))
                return false;
    return true;
}

// The window's picture once it is drawn: not blank (a window is blank
// between being shown and being drawn), and alike in two looks in a row.
ScreenImage DrawnPicture(const XServer& server, WindowId window)
{
    const auto deadline = std::chrono::steady_clock::now() + kDrawTimeout;
    ScreenImage previous = PictureOf(server, window);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kLookInterval);
        ScreenImage now = PictureOf(server, window);
        if (now == previous && !OfOneColour(now))
            return now;
        previous = std::move(now);
    }
    return previous;
}

WindowId WaitForOtherWindow(const XServer& server, const std::string& caption, WindowId besides)
{
    const auto deadline = std::chrono::steady_clock::now() + kDrawTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        for (WindowId window : FindWindows(server, ExactTitle(caption)))
            if (window != besides)
                return window;
        std::this_thread::sleep_for(kLookInterval);
    }
    return 0;
}

std::string SizeOf(const ScreenImage& image)
{
    return std::to_string(image.Width()) + "x" + std::to_string(image.Height());
}

} // namespace

// The reference is drawn first, with the keyboard focus, and closed again;
// then the program's box, given the focus in turn, is looked at until it
// is alike or the time is up (it may still be drawing).
::testing::AssertionResult IsMessageBox(const XServer& server, WindowId box, const std::string& caption,
                                        const std::string& text, const std::filesystem::path& artifacts)
{
    const Input input(server);
    ScreenImage expected;
    {
        ChildOptions options;
        options.args = {E2E_REFERENCE_MESSAGE_BOX, caption, text};
        options.environment = server.ClientEnvironment();
        const ChildProcess reference(options);
        const WindowId referenceBox = WaitForOtherWindow(server, caption, box);
        if (!referenceBox)
            return ::testing::AssertionFailure() << "the reference box did not appear";
        input.Focus(referenceBox);
        expected = DrawnPicture(server, referenceBox);
    }

    input.Focus(box);
    const auto deadline = std::chrono::steady_clock::now() + kDrawTimeout;
    ScreenImage shown;
    do {
        shown = PictureOf(server, box);
        if (shown == expected)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(kLookInterval);
    } while (std::chrono::steady_clock::now() < deadline);

    shown.SavePng(artifacts / "message-box-shown.png");
    expected.SavePng(artifacts / "message-box-expected.png");
    return ::testing::AssertionFailure() << "the box shown (" << SizeOf(shown) << ") is not the box for \"" << text
                                         << "\" (" << SizeOf(expected) << "); both pictures are in "
                                         << artifacts.string();
}

} // namespace e2e
