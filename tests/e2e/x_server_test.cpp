/*
 * Tests the harness that runs a private X server, starts programs on it, sends them input and
 * takes screenshots. The fixture runs xev at a fixed place on an 800x600 screen and finds its
 * window by title; tests then send keys and clicks, poll xev's standard output and parse it into
 * events to compare. The tests outside the fixture use /bin/sh and xdpyinfo to check exit codes,
 * captured output, the environment passed on and that two servers get different displays.
 */
#include "testkit/harness/environment.h"
#include "testkit/harness/text_file.h"
#include "tests/e2e/artifacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// One event as xev prints it: its kind, where the pointer was on the
// screen, the modifier and button state, and its whole text.
struct XEvent {
    std::string kind;
    Point root;
    // An event whose lines give no position or state keeps the zeros.
    unsigned state = 0;
    std::string text;
};

// The kind of event a line begins, as in "ButtonPress event, serial 33, ...";
// empty for the lines that go on describing it.
std::string EventKind(const std::string& line)
{
    // The cast to unsigned char is needed because isalnum is undefined for negative values.
    const auto word =
        std::find_if_not(line.begin(), line.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
    const std::size_t length = static_cast<std::size_t>(word - line.begin());
    // For "KeyPress event, serial 33" the word is 8 long and the 7 characters after it match. An
    // indented line gives length 0 and is rejected.
    if (length == 0 || line.compare(length, 7, " event,") != 0)
        return {};
    return line.substr(0, length);
}

// Where the pointer was on the screen, from "root:(x,y)", if the line says.
std::optional<Point> RootPosition(const std::string& line)
{
    const std::string field = FieldAfter(line, "root:(");
    Point root;
    const char* end = field.data() + field.size();
    auto [afterX, xError] = std::from_chars(field.data(), end, root.x);
    // For "200,150)" x is 200 and y is read from just past the comma. The end is tested before the
    // character is looked at, and an empty field already fails in from_chars.
    if (xError != std::errc() || afterX == end || *afterX != ',')
        return std::nullopt;
    auto [afterY, yError] = std::from_chars(afterX + 1, end, root.y);
    if (yError != std::errc() || afterY == end || *afterY != ')')
        return std::nullopt;
    return root;
}

// The modifier and button state, from "state 0x<hex>", if the line says.
std::optional<unsigned> State(const std::string& line)
{
    const std::string field = FieldAfter(line, "state 0x");
    unsigned state = 0;
    // Parsing stops at the first character that is no hex digit, so "100," gives 0x100. from_chars
    // accepts no "0x" itself, hence the prefix in the searched text.
    if (std::from_chars(field.data(), field.data() + field.size(), state, 16).ec != std::errc())
        return std::nullopt;
    return state;
}

std::vector<XEvent> ParseXevOutput(const std::string& output)
{
    std::vector<XEvent> events;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (std::string kind = EventKind(line); !kind.empty())
            events.push_back({std::move(kind), {}, 0, {}});
        // Lines before the first event belong to none, and back() needs a non-empty vector.
        if (events.empty())
            continue;
        auto& event = events.back();
        event.text += line + "\n";
        // The line that opens an event is searched too; a line without the field leaves the value
        // found earlier.
        if (const auto root = RootPosition(line))
            event.root = *root;
        if (const auto state = State(line))
            event.state = *state;
    }
    return events;
}

std::vector<XEvent> OfKinds(const std::vector<XEvent>& events, const std::vector<std::string>& kinds)
{
    std::vector<XEvent> chosen;
    for (const auto& event : events) {
        if (std::find(kinds.begin(), kinds.end(), event.kind) != kinds.end())
            chosen.push_back(event);
    }
    return chosen;
}

// The bit X sets in an event's state while button 1 is held.
constexpr unsigned kButton1Mask = 0x100;
const std::string kProbeTitle = "corvale probe";

// xev's window at a known place, reporting every event it gets.
class EventWindowTest : public ::testing::Test {
protected:
    EventWindowTest()
        : m_program(m_display, "xev", {"-geometry", "300x200+100+50", "-name", kProbeTitle}, {}, m_artifacts)
        , m_window(m_program.WaitForWindow("^" + kProbeTitle + "$"))
        , m_input(m_display)
    {
    }

    // The events reported once `count` of the given kinds have arrived.
    std::vector<XEvent> WaitForEvents(const std::vector<std::string>& kinds, std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + Seconds(10);
        for (;;) {
            // The whole output is parsed afresh each round. At the deadline whatever has arrived
            // is returned without a failure, so callers must check the count before indexing.
            auto events = OfKinds(ParseXevOutput(m_program.Stdout()), kinds);
            if (events.size() >= count || std::chrono::steady_clock::now() >= deadline)
                return events;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The order of these members matters: the program needs the folder and the display, and the
    // window is found through the program. Destruction runs backwards, so the program goes before
    // its server.
    std::filesystem::path m_artifacts = ArtifactDirectory();
    XServer m_display{800, 600};
    ProgramProcess m_program;
    WindowId m_window;
    Input m_input;
};

TEST_F(EventWindowTest, TheWindowIsFoundByTitleWhereItWasPlaced)
{
    EXPECT_EQ(GetWindowTitle(m_display, m_window), kProbeTitle);
    const auto geometry = GetWindowGeometry(m_display, m_window);
    EXPECT_EQ(geometry.x, 100);
    EXPECT_EQ(geometry.y, 50);
    EXPECT_EQ(geometry.width, 300);
    EXPECT_EQ(geometry.height, 200);
    // A title nobody has gives an empty result, not an exception.
    EXPECT_TRUE(FindWindows(m_display, "^no such window$").empty());
}

TEST_F(EventWindowTest, KeysGoToTheFocusedWindow)
{
    m_input.Focus(m_window);
    m_input.Key("a");
    m_input.Key("shift+b");
    // Three presses come from two calls: a, then Shift, then B while Shift is held.
    const auto presses = WaitForEvents({"KeyPress"}, 3);
    ASSERT_GE(presses.size(), 3u);
    EXPECT_NE(presses[0].text.find("keysym 0x61, a)"), std::string::npos) << presses[0].text;
    EXPECT_NE(presses[1].text.find("Shift"), std::string::npos) << presses[1].text;
    EXPECT_NE(presses[2].text.find("keysym 0x42, B)"), std::string::npos) << presses[2].text;
}

TEST_F(EventWindowTest, ClicksAndDragsArriveAtTheirScreenPoints)
{
    m_input.Click({200, 150});
    m_input.Drag({120, 70}, {250, 180});
    const auto buttons = WaitForEvents({"ButtonPress", "ButtonRelease"}, 4);
    // The click presses and releases at one point; the drag presses at its start and releases at
    // its end, which makes four.
    ASSERT_EQ(buttons.size(), 4u);
    const std::vector<std::pair<std::string, std::pair<int, int>>> expected{{"ButtonPress", {200, 150}},
                                                                            {"ButtonRelease", {200, 150}},
                                                                            {"ButtonPress", {120, 70}},
                                                                            {"ButtonRelease", {250, 180}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(buttons[i].kind, expected[i].first) << i;
        EXPECT_EQ(buttons[i].root.x, expected[i].second.first) << buttons[i].text;
        EXPECT_EQ(buttons[i].root.y, expected[i].second.second) << buttons[i].text;
    }

    // The drag moves with the button held, and ends where it was released.
    const auto events = OfKinds(ParseXevOutput(m_program.Stdout()), {"ButtonPress", "ButtonRelease", "MotionNotify"});
    std::vector<XEvent> dragMotion;
    int pressesSeen = 0;
    for (const auto& event : events) {
        pressesSeen += event.kind == "ButtonPress";
        // Only motion after the second press belongs to the drag; moving to the click and to the
        // drag's start comes earlier.
        if (pressesSeen == 2 && event.kind == "MotionNotify")
            dragMotion.push_back(event);
    }
    // This also guards the calls to back() below.
    ASSERT_GE(dragMotion.size(), 2u);
    for (const auto& motion : dragMotion)
        EXPECT_TRUE(motion.state & kButton1Mask) << motion.text;
    EXPECT_EQ(dragMotion.back().root.x, 250);
    EXPECT_EQ(dragMotion.back().root.y, 180);
}

// Width, height and how many colours a PNG file holds.
struct PictureFacts {
    int width = 0;
    int height = 0;
    int colours = 0;
};

PictureFacts DescribePicture(const std::filesystem::path& png)
{
    // The "png:" prefix fixes the input format, and "info:" prints the formatted text instead of
    // writing an image.
    const auto facts = RunChecked({"convert", "png:" + png.string(), "-format", "%w %h %k", "info:"});
    PictureFacts picture;
    std::istringstream(facts) >> picture.width >> picture.height >> picture.colours;
    return picture;
}

TEST_F(EventWindowTest, AScreenshotShowsTheWholeScreenWithTheWindowOnIt)
{
    const auto path = m_artifacts / "screen.png";
    Screenshot(m_display, path);
    std::ifstream file(path, std::ios::binary);
    // Zeroed, so a missing or short file fails the comparison below, and the assertion stops the
    // test before convert runs.
    char signature[8] = {};
    file.read(signature, sizeof signature);
    ASSERT_EQ(std::string(signature + 1, 3), "PNG");
    const auto picture = DescribePicture(path);
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
    // The bare screen is one colour; the window adds at least one.
    EXPECT_GE(picture.colours, 2);
}

TEST_F(EventWindowTest, TheProgramEndsWhenStopped)
{
    EXPECT_TRUE(m_program.Running());
    m_program.Stop();
    EXPECT_FALSE(m_program.Running());
    // The window must vanish from the server together with its client.
    EXPECT_TRUE(FindWindows(m_display, "^" + kProbeTitle + "$").empty());
}

TEST(ProgramProcessTest, WaitingForAWindowGivesUpWhenTheProgramEnds)
{
    const auto artifacts = ArtifactDirectory();
    const XServer display(320, 240);
    ProgramProcess program(display, "/bin/sh", {"-c", "echo no window for you >&2; exit 3"}, {}, artifacts);
    try {
        // The shell ends at once with code 3, so the wait has to throw, and the exception's text
        // must include what the program wrote to standard error.
        program.WaitForWindow("never", Seconds(60));
        FAIL() << "found a window that was never made";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no window for you"), std::string::npos) << error.what();
    }
    // The exit code and error output stay readable after the failed wait.
    EXPECT_EQ(program.WaitForExit(Seconds(5)), 3);
    EXPECT_EQ(program.Stderr(), "no window for you\n");
}

TEST(ProgramProcessTest, TheProgramIsAClientOfTheGivenDisplayAndEnvironment)
{
    const auto artifacts = ArtifactDirectory();
    const XServer display(320, 240);
    // The shell expands the variables itself, so the output shows what the child received. Only
    // E2E_PROBE is set here; the display and "xcb" must arrive by way of the harness.
    ProgramProcess program(display, "/bin/sh", {"-c", "echo \"$DISPLAY $QT_QPA_PLATFORM $E2E_PROBE\""},
                           Environment().Set("E2E_PROBE", "given"), artifacts);
    EXPECT_EQ(program.WaitForExit(Seconds(10)), 0);
    EXPECT_EQ(program.Stdout(), display.Display() + " xcb given\n");
}

TEST(XServerTest, EachServerHasADisplayOfItsOwn)
{
    const XServer first(320, 240);
    // Both servers are alive together, so neither can reuse the other's display.
    const XServer second(320, 240);
    EXPECT_NE(first.Display(), second.Display());
    for (const auto* server : {&first, &second}) {
        // xdpyinfo gets no display argument and finds its server through the environment alone.
        const auto info = RunChecked({"xdpyinfo"}, server->ClientEnvironment());
        EXPECT_NE(info.find("320x240 pixels"), std::string::npos) << server->Display() << "\n" << info;
    }
}

} // namespace
} // namespace e2e
