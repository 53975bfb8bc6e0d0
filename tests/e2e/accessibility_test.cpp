// Corvale for keyboard and screen-reader users: what a screen reader reads
// for every control of the form and the tool bar (through AT-SPI, as Orca
// reads it), and that sliders moved by a screen reader or the keyboard,
// and buttons pressed with Enter, act on the sound as the mouse does.
#include "res/resource.h"
#include "tests/e2e/program/corvale_test.h"

#include <fstream>

namespace e2e {
namespace {

constexpr double kToneHz = 1000.0;
constexpr double kToneSeconds = 30.0;
const std::string kApplication = "Corvale";

class AccessibilityTest : public CorvaleTest {
protected:
    AccessibilityTest() { m_programEnvironment = m_bus.ClientEnvironment(); }

    // Opens a long tone and waits until its form is in the tree.
    std::vector<AccessibleObject> OpenTone()
    {
        StartWith({WriteTone("tone.wav", kToneHz, kToneSeconds)});
        LocateForm();
        return m_bus.TreeOnceItHolds(kApplication, "slider", "Velocity z");
    }

    void PlayAndListen()
    {
        StartListening();
        ClickControl(IDC_PLAY);
        ListenOnceHeard(Sounding);
    }

    AccessibilityBus m_bus;
};

TEST_F(AccessibilityTest, AScreenReaderReadsEveryControlByItsLabelAndSlidersInTheReadmesUnits)
{
    const auto tree = OpenTone();
    std::ofstream(m_artifacts / "accessibility-tree.txt") << [&] {
        std::string text;
        for (const AccessibleObject& object : tree)
            text += std::string(2 * object.depth, ' ') + object.role + " | " + object.name + " | " + object.value +
                    " | " + object.description + "\n";
        return text;
    }();

    struct Expected {
        const char* role;
        const char* name;
        const char* value;
        const char* description;
    };
    const Expected controls[] = {
        {"push button", "Play", "", ""},
        {"push button", "Stop", "", ""},
        {"check box", "Loop", "unchecked", ""},
        {"slider", "Pan", "0 [-100..100 step 0.01]", "centre"},
        {"slider", "Volume", "0 [-100..0 step 0.01]", "0.0 dB"},
        {"slider", "Position x", "0 [-3..3 step 0.01]", "+0.00 units"},
        {"slider", "Position y", "0 [-3..3 step 0.01]", "+0.00 units"},
        {"slider", "Position z", "0 [-3..3 step 0.01]", "+0.00 units"},
        {"slider", "Velocity x", "0 [-3..3 step 0.01]", "+0.00 units per second"},
        {"slider", "Velocity y", "0 [-3..3 step 0.01]", "+0.00 units per second"},
        {"slider", "Velocity z", "0 [-3..3 step 0.01]", "+0.00 units per second"},
        {"push button", "Open", "", "Open an existing document"},
        {"push button", "Play all open sound buffers", "", "Play all open sound buffers"},
        {"push button", "Stop all playing buffers", "", "Stop all playing buffers"},
        {"push button", "About", "", "Display program information, version number and copyright"},
    };
    for (const Expected& control : controls) {
        const auto found = Find(tree, control.role, control.name);
        ASSERT_EQ(found.size(), 1u) << control.role << " " << control.name;
        EXPECT_EQ(found.front().value, control.value) << control.name;
        EXPECT_EQ(found.front().description, control.description) << control.name;
    }
    // A screen reader reads what is showing; Qt also lists hidden helpers
    // (the tool bar's overflow button while every button fits).
    ASSERT_TRUE(Find(tree, "push button", "Play").front().Has("showing"));
    for (const AccessibleObject& object : tree)
        if ((object.role == "slider" || object.role == "push button" || object.role == "check box") &&
            object.Has("showing"))
            EXPECT_FALSE(object.name.empty()) << "a nameless " << object.role << " showing";
}

TEST_F(AccessibilityTest, SlidersAScreenReaderSetsApplyTheirGroup)
{
    OpenTone();
    PlayAndListen();
    m_bus.SetSliderValue(kApplication, "Volume", -20.0);
    ListenOnceChanged();
    m_bus.SetSliderValue(kApplication, "Pan", 6.0);
    ListenOnceChanged();
    const auto tree = m_bus.TreeOnceItHolds(kApplication, "slider", "Pan");
    const auto parts = HeardParts();

    EXPECT_NEAR(SteadyLevelDb(parts[1], 0) - SteadyLevelDb(parts[0], 0), -20.0, 0.5);
    EXPECT_NEAR(SteadyLevelDb(parts[1], 1) - SteadyLevelDb(parts[0], 1), -20.0, 0.5);
    // Pan to the right turns the left side down by as many dB.
    EXPECT_NEAR(SteadyLevelDb(parts[2], 0) - SteadyLevelDb(parts[1], 0), -6.0, 0.5);
    EXPECT_NEAR(SteadyLevelDb(parts[2], 1), SteadyLevelDb(parts[1], 1), 0.5);
    EXPECT_EQ(Find(tree, "slider", "Volume").front().description, "-20.0 dB");
    EXPECT_EQ(Find(tree, "slider", "Pan").front().description, "6.0 dB to the right");
}

// The focus starts on Play, clicked; the tab order is the form's: Play,
// Stop, Loop, Pan, Volume.
TEST_F(AccessibilityTest, KeyboardMovesApplyWhenTheKeyIsLetGo)
{
    OpenTone();
    PlayAndListen();
    for (int tab = 0; tab < 4; ++tab)
        m_input.Key("Tab");
    m_input.Key("Home");
    ListenOnceHeard(Silent);
    m_input.Key("End");
    ListenOnceHeard(Sounding);
    const auto parts = HeardParts();
    EXPECT_NEAR(RmsDb(parts[2], 0), RmsDb(parts[0], 0), 0.5) << "End is the file's own level again";
}

TEST_F(AccessibilityTest, EnterPressesTheFocusedButton)
{
    OpenTone();
    StartListening();
    ClickControl(IDC_STOP);
    m_input.Key("shift+Tab");
    m_input.Key("Return");
    ListenOnceHeard(Sounding);
    m_input.Key("Tab");
    m_input.Key("KP_Enter");
    ListenOnceHeard(Silent);
    m_input.Key("shift+Tab");
    m_input.Key("space");
    ListenOnceHeard(Sounding);
}

} // namespace
} // namespace e2e
