// Menus: 128 while no document is open, 129 while a wave document is.
#include "res/resource.h"
#include "res/resource_table.h"

#include <utility>

namespace res {

namespace {

using afx::MenuItem;

// In the text, & marks the letter that selects the item from the keyboard, and a tab sets off the
// shortcut shown at the right. That shortcut is only a label: Ctrl+O works through the accelerator
// table, so the two must be changed together.
MenuItem Command(std::string text, UINT id)
{
    return {std::move(text), id, 0, {}};
}
MenuItem Separator()
{
    return {"", 0, afx::MF_SEPARATOR, {}};
}
// Grey, so it cannot be chosen while there is no recent file; its ID marks the place of the first
// one.
MenuItem RecentFilePlaceholder()
{
    return {"Recent File", ID_FILE_MRU_FILE1, afx::MF_GRAYED, {}};
}
// The id is 0 because a popup only opens its items and sends no command itself.
MenuItem Popup(std::string text, std::vector<MenuItem> items)
{
    return {std::move(text), 0, 0, std::move(items)};
}

MenuItem ViewMenu()
{
    return Popup("&View", {Command("&Toolbar", ID_VIEW_TOOLBAR), Command("&Status Bar", ID_VIEW_STATUS_BAR)});
}

MenuItem HelpMenu()
{
    return Popup("&Help", {Command("&About Corvale...", ID_APP_ABOUT)});
}

afx::MenuResource MainFrameMenu()
{
    return {{
        Popup("&File",
              {
                  Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                  Separator(),
                  Command("P&rint Setup...", ID_FILE_PRINT_SETUP),
                  Separator(),
                  RecentFilePlaceholder(),
                  Separator(),
                  Command("E&xit", ID_APP_EXIT),
              }),
        ViewMenu(),
        HelpMenu(),
    }};
}

// View and Help come from the same functions as in the main menu, so an edit there reaches both
// menus.
afx::MenuResource WaveDocumentMenu()
{
    return {{
        Popup("&File",
              {
                  Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                  Command("&Close", ID_FILE_CLOSE),
                  Separator(),
                  Separator(),
                  RecentFilePlaceholder(),
                  Separator(),
                  Command("E&xit", ID_APP_EXIT),
              }),
        ViewMenu(),
        Popup("&Sound", {Command("&Play All", ID_SOUND_PLAYALL), Command("&Stop All", ID_SOUND_STOPALL)}),
        Popup("&Window",
              {
                  Command("&New Window", ID_WINDOW_NEW),
                  Command("&Cascade", ID_WINDOW_CASCADE),
                  Command("&Tile", ID_WINDOW_TILE_HORZ),
                  Command("&Arrange Icons", ID_WINDOW_ARRANGE),
              }),
        HelpMenu(),
    }};
}

} // namespace

// The keys are the IDs that the icon table uses as well.
std::map<UINT, afx::MenuResource> Menus()
{
    return {
        {IDR_MAINFRAME, MainFrameMenu()},
        {IDR_WAVETYPE, WaveDocumentMenu()},
    };
}

} // namespace res
