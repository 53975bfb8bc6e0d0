// The Window menu with a dozen document windows, under a real window
// manager, read the way a screen reader reads it (AT-SPI on a private
// session bus): nine numbered entries, the active window checked in the
// ninth place, then "More Windows...", which opens the Select Window box
// listing every window with the active one selected; typing a title's
// first letter and pressing Enter activates that window, Escape leaves the
// active one as it was. The box is kept as select-window.png.
#include "testkit/harness/accessibility_bus.h"
#include "testkit/harness/screen_image.h"
#include "testkit/harness/window_manager.h"
#include "tests/e2e/program/corvale_test.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace e2e {
namespace {

constexpr Seconds kTreePatience(20);
const std::vector<std::string> kNames{"alpha", "bravo", "charlie", "delta",  "echo", "foxtrot",
                                      "golf",  "hotel", "india",   "juliet", "kilo", "lima"};

// The first object of `role` named `name` for which `also` holds.
std::optional<std::size_t> FindIndex(
    const std::vector<AccessibleObject>& nodes, const std::string& role, const std::string& name,
    const std::function<bool(std::size_t)>& also = [](std::size_t) { return true; })
{
    for (std::size_t index = 0; index < nodes.size(); ++index)
        if (nodes[index].role == role && nodes[index].name == name && also(index))
            return index;
    return std::nullopt;
}

// An entry as the test names it: its name, " *" when checked.
std::vector<std::string> Entries(const std::vector<AccessibleObject>& children, const std::string& role)
{
    std::vector<std::string> entries;
    for (const AccessibleObject& child : children)
        if (child.role == role)
            entries.push_back(child.name + (child.Has("checked") || child.Has("selected") ? " *" : ""));
    return entries;
}

class WindowMenuTest : public CorvaleTest {
protected:
    // The tree of the program once `ready` finds what it waits for in it;
    // a failure (and the last tree read) when it never does.
    std::vector<AccessibleObject> TreeOnce(const std::function<bool(const std::vector<AccessibleObject>&)>& ready)
    {
        const auto deadline = std::chrono::steady_clock::now() + kTreePatience;
        for (;;) {
            std::vector<AccessibleObject> tree = m_bus.Tree("Corvale");
            if (ready(tree))
                return tree;
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the accessibility tree never showed what was waited for; it held " << tree.size()
                              << " objects";
                return tree;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The Window popup while it shows, holding more than its own items.
    std::optional<std::size_t> ShownWindowMenu(const std::vector<AccessibleObject>& tree)
    {
        const auto title = FindIndex(tree, "menu item", "Window");
        if (!title || tree.size() <= *title + 1)
            return std::nullopt;
        const std::size_t popup = *title + 1;
        const bool shown = tree[popup].role == "popup menu" && tree[popup].Has("showing") &&
                           Entries(ChildrenOf(tree, popup), "menu item").size() > 4;
        return shown ? std::optional<std::size_t>(popup) : std::nullopt;
    }

    // The box's list while it shows.
    std::optional<std::size_t> SelectWindowList(const std::vector<AccessibleObject>& tree)
    {
        const auto box = FindIndex(tree, "dialog", "Select Window",
                                   [&tree](std::size_t index) { return tree[index].Has("showing"); });
        if (!box)
            return std::nullopt;
        for (std::size_t index = *box + 1; index < tree.size() && tree[index].depth > tree[*box].depth; ++index)
            if (tree[index].role == "list" && tree[index].name == "Windows")
                return index;
        return std::nullopt;
    }

    // Starts the program with the twelve files open, the last one active.
    void StartWithTwelveWindows()
    {
        std::vector<std::filesystem::path> files;
        for (std::size_t i = 0; i < kNames.size(); ++i)
            files.push_back(WriteTone(kNames[i] + ".wav", 300.0 + 20.0 * static_cast<double>(i), 5.0));
        Start(ProgramPath(), {files.front().string()}, m_sound.ClientEnvironment().Merged(m_bus.ClientEnvironment()));
        WaitForMainWindow(files.front().filename().string());
        for (std::size_t i = 1; i < files.size(); ++i)
            OpenAlso(files[i]);
    }

    // Opens the box through the Window menu's "More Windows...".
    std::vector<AccessibleObject> OpenSelectWindowBox()
    {
        MenuCommand({"alt+w"});
        TreeOnce([this](const auto& tree) { return ShownWindowMenu(tree).has_value(); });
        m_input.Key("m");
        const WindowId box = m_program->WaitForWindow(ExactTitle("Select Window"));
        m_input.Focus(box);
        return TreeOnce([this](const auto& tree) { return SelectWindowList(tree).has_value(); });
    }

    AccessibilityBus m_bus;
    WindowManager m_windowManager{m_display, m_artifacts / "openbox.log"};
};

TEST_F(WindowMenuTest, NineEntriesThenMoreWindowsWhoseBoxListsEveryWindowAndActivatesTheChosenOne)
{
    StartWithTwelveWindows();

    MenuCommand({"alt+w"});
    const auto tree = TreeOnce([this](const auto& tree) { return ShownWindowMenu(tree).has_value(); });
    const auto menu = ShownWindowMenu(tree);
    ASSERT_TRUE(menu);
    const std::vector<AccessibleObject> items = ChildrenOf(tree, *menu);
    EXPECT_EQ(Entries(items, "menu item"),
              (std::vector<std::string>{"New Window", "Cascade", "Tile", "Arrange Icons", "1 alpha.wav", "2 bravo.wav",
                                        "3 charlie.wav", "4 delta.wav", "5 echo.wav", "6 foxtrot.wav", "7 golf.wav",
                                        "8 hotel.wav", "9 lima.wav *", "More Windows..."}));
    m_input.Key("Escape");
    m_input.Key("Escape");

    const std::vector<AccessibleObject> boxTree = OpenSelectWindowBox();
    const auto list = SelectWindowList(boxTree);
    ASSERT_TRUE(list);
    std::vector<std::string> all;
    for (const std::string& name : kNames)
        all.push_back(name + ".wav" + (name == "lima" ? " *" : ""));
    EXPECT_EQ(Entries(ChildrenOf(boxTree, *list), "list item"), all);
    EXPECT_TRUE(FindIndex(boxTree, "push button", "OK"));
    EXPECT_TRUE(FindIndex(boxTree, "push button", "Cancel"));
    CaptureScreen(m_display).SavePng(m_artifacts / "select-window.png");

    // One letter: a slow machine may take longer between two letters than
    // the list waits for the next one of the same search.
    m_input.Type("c");
    TreeOnce([this](const auto& tree) {
        const auto shown = SelectWindowList(tree);
        return shown &&
               FindIndex(tree, "list item", "charlie.wav", [&tree](std::size_t i) { return tree[i].Has("selected"); });
    });
    m_input.Key("Return");
    WaitForMainWindow("charlie.wav");
}

TEST_F(WindowMenuTest, EscapeClosesTheBoxAndLeavesTheActiveWindow)
{
    StartWithTwelveWindows();
    OpenSelectWindowBox();
    m_input.Key("Up");
    m_input.Key("Escape");
    TreeOnce([this](const auto& tree) { return !SelectWindowList(tree).has_value(); });
    MenuCommand({"ctrl+F6"});
    WaitForMainWindow("alpha.wav");
}

} // namespace
} // namespace e2e
