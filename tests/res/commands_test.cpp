/*
 * Holds the command side of the resource table to values written out here: prompt strings, File
 * menus, accelerators and tool bar. The command ids are first gathered from the places that can
 * name them into one set, which is then looked up in the string table. Menus, keys and buttons are
 * compared by position, so a reordering fails as surely as a missing entry.
 */
#include "res/resource.h"
#include "res/resource_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using afx::MenuItem;

// Walks the menu tree depth first. An item with children is treated as a submenu, so its own id is
// not collected, and separators are left out by testing their flag bit, whatever other flags are
// set.
void CollectCommands(const std::vector<MenuItem>& items, std::set<UINT>& commands)
{
    for (const MenuItem& item : items) {
        if (!item.items.empty())
            CollectCommands(item.items, commands);
        else if ((item.flags & afx::MF_SEPARATOR) == 0)
            commands.insert(item.id);
    }
}

// The set merges repeats: Open is expected in both File menus, on the tool bar and as Ctrl+O, yet
// counts as one command.
std::set<UINT> EveryCommandOfMenusToolBarAndAccelerators(const afx::ResourceTable& table)
{
    std::set<UINT> commands;
    // The menu's own id is not a command; only the items under its popups are.
    for (const auto& [id, menu] : table.menus)
        CollectCommands(menu.popups, commands);
    for (const auto& [id, toolBar] : table.toolBars)
        for (UINT button : toolBar.buttons)
            if (button != 0)
                commands.insert(button);
    for (const auto& [id, accelerators] : table.accelerators)
        for (const afx::Accelerator& accelerator : accelerators)
            commands.insert(accelerator.command);
    return commands;
}

TEST(ResourceCommands, EveryCommandHasAPromptString)
{
    const afx::ResourceTable& table = res::CorvaleResources();
    const std::set<UINT> commands = EveryCommandOfMenusToolBarAndAccelerators(table);
    // Adding or removing a distinct command changes this total, while giving an existing command a
    // second button or key does not.
    EXPECT_EQ(commands.size(), 16u) << "distinct commands named by the menus, tool bar and accelerators";
    for (UINT id : commands) {
        SCOPED_TRACE("command " + std::to_string(id));
        // Ends the test at the first command without a string, so the lookup below finds its
        // entry.
        ASSERT_TRUE(table.strings.contains(id));
        const std::string& text = table.strings.at(id);
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text.front(), '\n') << "the prompt comes before the tool tip";
    }
}

TEST(ResourceCommands, RecentFilePromptsCoverTheWholeFrameworkRange)
{
    const afx::ResourceTable& table = res::CorvaleResources();
    // Both ends of the range are included, and a missing id makes at() throw, which also fails the
    // test.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id)
        EXPECT_EQ(table.strings.at(id), "Open this document") << id;
}

// Splits at each newline and keeps empty fields, so n newlines give n + 1 fields: "a\n\nb" becomes
// "a", "" and "b", and an empty text gives one empty field.
std::vector<std::string> Fields(const std::string& text)
{
    // Starts with one field because the loop appends to back(), which needs an element to exist.
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '\n')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

TEST(ResourceCommands, DocumentTypeStringHasSevenFields)
{
    // The first field is empty, so the string itself starts with a newline. Dropping that newline
    // would shift the other fields by one place.
    const std::vector<std::string> expected = {
        "", "Wave", "Wave", "Wave Files (*.wav)", ".wav", "Wave.Document", "Wave Document",
    };
    EXPECT_EQ(Fields(res::CorvaleResources().strings.at(IDR_WAVETYPE)), expected);
}

struct ExpectedItem {
    const char* text;
    UINT id;
    UINT flags;
};

// Compares a popup with its expected items by position and requires each of them to be a plain
// item without a submenu.
void ExpectItems(const MenuItem& popup, const std::vector<ExpectedItem>& expected)
{
    SCOPED_TRACE(popup.text);
    // A wrong count returns from this helper only, so the caller still checks its other popups. It
    // also keeps the loop below within both lists.
    ASSERT_EQ(popup.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(popup.items[i].text, expected[i].text);
        EXPECT_EQ(popup.items[i].id, expected[i].id);
        EXPECT_EQ(popup.items[i].flags, expected[i].flags);
        EXPECT_TRUE(popup.items[i].items.empty());
    }
}

std::vector<std::string> PopupTitles(const afx::MenuResource& menu)
{
    std::vector<std::string> titles;
    for (const MenuItem& popup : menu.popups)
        titles.push_back(popup.text);
    return titles;
}

// The File menus carry the framework's placeholders: separators where the
// recent-file list goes and the grayed "Recent File" item it replaces.
TEST(ResourceCommands, FileMenusHoldTheRecentFilePlaceholder)
{
    const afx::ResourceTable& table = res::CorvaleResources();
    const afx::MenuResource& mainMenu = table.menus.at(IDR_MAINFRAME);
    const afx::MenuResource& documentMenu = table.menus.at(IDR_WAVETYPE);
    EXPECT_EQ(PopupTitles(mainMenu), (std::vector<std::string>{"&File", "&View", "&Help"}));
    EXPECT_EQ(PopupTitles(documentMenu), (std::vector<std::string>{"&File", "&View", "&Sound", "&Window", "&Help"}));

    // A separator is expected to have no text and id 0 besides its flag, so a stray id on one is
    // reported too.
    const ExpectedItem separator{"", 0, afx::MF_SEPARATOR};
    const ExpectedItem recentFile{"Recent File", ID_FILE_MRU_FILE1, afx::MF_GRAYED};
    ExpectItems(mainMenu.popups.at(0), {
                                           {"&Open...\tCtrl+O", ID_FILE_OPEN, 0},
                                           separator,
                                           {"P&rint Setup...", ID_FILE_PRINT_SETUP, 0},
                                           separator,
                                           recentFile,
                                           separator,
                                           {"E&xit", ID_APP_EXIT, 0},
                                       });
    // Two separators in a row are expected here. Merging them would leave six items instead of
    // seven and fail the count.
    ExpectItems(documentMenu.popups.at(0), {
                                               {"&Open...\tCtrl+O", ID_FILE_OPEN, 0},
                                               {"&Close", ID_FILE_CLOSE, 0},
                                               separator,
                                               separator,
                                               recentFile,
                                               separator,
                                               {"E&xit", ID_APP_EXIT, 0},
                                           });
}

TEST(ResourceCommands, AcceleratorsAreCtrlOAndThePaneKeys)
{
    const std::vector<afx::Accelerator>& accelerators = res::CorvaleResources().accelerators.at(IDR_MAINFRAME);
    // The loop below takes its bound from the actual list but also indexes the three expected
    // entries, so a longer list must stop here.
    ASSERT_EQ(accelerators.size(), 3u);
    // With FVIRTKEY the key is a virtual key code, and for a letter that equals its capital, hence
    // 'O'.
    const struct {
        BYTE flags;
        UINT key;
        UINT command;
    } expected[] = {
        {afx::FVIRTKEY | afx::FCONTROL, 'O', ID_FILE_OPEN},
        {afx::FVIRTKEY, afx::VK_F6, ID_NEXT_PANE},
        {afx::FVIRTKEY | afx::FSHIFT, afx::VK_F6, ID_PREV_PANE},
    };
    for (std::size_t i = 0; i < accelerators.size(); ++i) {
        SCOPED_TRACE("accelerator " + std::to_string(i));
        EXPECT_EQ(accelerators[i].flags, expected[i].flags);
        EXPECT_EQ(accelerators[i].key, expected[i].key);
        EXPECT_EQ(accelerators[i].command, expected[i].command);
    }
}

TEST(ResourceCommands, ToolBarButtonsAreOpenSeparatorPlayAllStopAllAbout)
{
    const afx::ToolBarResource& toolBar = res::CorvaleResources().toolBars.at(IDR_MAINFRAME);
    // The 0 entry is the separator, so five entries stand for four command buttons.
    EXPECT_EQ(toolBar.buttons, (std::vector<UINT>{ID_FILE_OPEN, 0, ID_SOUND_PLAYALL, ID_SOUND_STOPALL, ID_APP_ABOUT}));
}

} // namespace
