/*
 * Builds in memory the resources the test program loads by id: strings, menus, accelerators, a
 * tool bar with its picture, and the view's form. Build fills the table once and Resources hands
 * out that same table, which RunProgram gives to the framework before each start. One id often
 * links several parts, since the main frame takes its title, menu, keys and tool bar under
 * IDR_TESTFRAME, so an id must be changed everywhere it is used.
 */
#include "tests/afx/testresources.h"

#include "afx/commandids.h"
#include "afx/styles.h"

namespace testapp {

namespace {

afx::MenuItem Command(const char* text, UINT id, UINT flags = 0)
{
    // The empty braces are the submenu, so the entry is a plain command.
    return {text, id, flags, {}};
}

afx::MenuItem Separator()
{
    return {"", 0, afx::MF_SEPARATOR, {}};
}

afx::ResourceTable Build()
{
    afx::ResourceTable table;
    // In a command's text the part before the line break goes to the status bar and the part after
    // it to the tooltip. The IDR_TESTTYPE string holds seven such fields whose order matters, and
    // its first is left empty.
    table.strings = {
        {IDR_TESTFRAME, "Test Frame"},
        {IDR_TESTTYPE, "\nTest\nTestDoc\nTest Files (*.tst)\n.tst\nTest.Document\nTest Document"},
        {afx::AFX_IDS_APP_TITLE, "Tester"},
        {afx::AFX_IDS_IDLEMESSAGE, "Ready"},
        {afx::ID_INDICATOR_CAPS, "CAP"},
        {afx::ID_INDICATOR_NUM, "NUM"},
        {afx::ID_INDICATOR_SCRL, "SCRL"},
        {afx::ID_FILE_OPEN, "Open an existing document\nOpen"},
        {afx::ID_FILE_CLOSE, "Close the active document\nClose"},
        {ID_TEST_HANDLED, "Handled by the view\nHandled"},
        {ID_TEST_UNHANDLED, "Handled by nobody"},
        {afx::AFX_IDS_MDICHILD, "Activate this window"},
        {afx::ID_FILE_MRU_FILE1, "Open this document"},
        {afx::AFX_IDS_SCMOVE, "Change the window position"},
        {afx::AFX_IDS_SCNEXTWINDOW, "Switch to the next document window"},
        {afx::AFX_IDS_SCCLOSE, "Close the active window and prompts to save the documents"},
    };
    // The menu shown while no document is open. ID_TEST_FRAME stands only here, and its handler is
    // in the main frame.
    table.menus[IDR_TESTFRAME] = {{
        {"&File",
         0,
         0,
         {Command("&Open...\tCtrl+O", afx::ID_FILE_OPEN), Separator(),
          Command("Recent File", afx::ID_FILE_MRU_FILE1, afx::MF_GRAYED), Separator(),
          Command("E&xit", afx::ID_APP_EXIT)}},
        {"&Test", 0, 0, {Command("&Unhandled", ID_TEST_UNHANDLED), Command("&Frame", ID_TEST_FRAME)}},
        {"&View", 0, 0, {Command("&Toolbar", afx::ID_VIEW_TOOLBAR), Command("&Status Bar", afx::ID_VIEW_STATUS_BAR)}},
    }};
    // The menu for an active document. Handled and Disabled stand only here, as their handlers
    // belong to the view.
    table.menus[IDR_TESTTYPE] = {{
        {"&File",
         0,
         0,
         {Command("&Open...\tCtrl+O", afx::ID_FILE_OPEN), Command("&Close", afx::ID_FILE_CLOSE), Separator(),
          Separator(), Command("Recent File", afx::ID_FILE_MRU_FILE1, afx::MF_GRAYED), Separator(),
          Command("E&xit", afx::ID_APP_EXIT)}},
        {"&Test",
         0,
         0,
         {Command("&Handled", ID_TEST_HANDLED), Command("&Unhandled", ID_TEST_UNHANDLED),
          Command("&Disabled", ID_TEST_DISABLED)}},
        {"&Window",
         0,
         0,
         {Command("&New Window", afx::ID_WINDOW_NEW), Command("&Cascade", afx::ID_WINDOW_CASCADE),
          Command("&Tile", afx::ID_WINDOW_TILE_HORZ), Command("&Arrange Icons", afx::ID_WINDOW_ARRANGE)}},
    }};
    // Virtual key codes for letters equal the capital letters, so 'O' with the control flag means
    // Ctrl+O. Ctrl+D leads to a command that its update handler disables.
    table.accelerators[IDR_TESTFRAME] = {
        {afx::FVIRTKEY | afx::FCONTROL, 'O', afx::ID_FILE_OPEN},
        {afx::FVIRTKEY | afx::FCONTROL, 'H', ID_TEST_HANDLED},
        {afx::FVIRTKEY | afx::FCONTROL, 'D', ID_TEST_DISABLED},
    };
    // Buttons are 16 by 15 pixels. The 0 is a separator and takes no picture, so the four entries
    // need three pictures.
    table.toolBars[IDR_TESTFRAME] = {16, 15, {afx::ID_FILE_OPEN, 0, ID_TEST_HANDLED, ID_TEST_UNHANDLED}};
    // Three pictures of 16 pixels side by side make the width of 48. Each row joins three runs of
    // 16, and each picture has one colour of its own, so tests can tell them apart.
    afx::PixelArt bitmap{48, 15, {}};
    for (int row = 0; row < 15; ++row)
        bitmap.rows.push_back(std::string(16, 'b') + std::string(16, 'c') + std::string(16, '9'));
    table.bitmaps[IDR_TESTFRAME] = bitmap;

    afx::DialogTemplate form;
    form.cx = 150;
    form.cy = 80;
    // A form view sits inside its frame, so its template has to be a child window, not a popup.
    form.style = WS_CHILD;
    form.fontName = "MS Sans Serif";
    form.fontPointSize = 8;
    // Positions and sizes are in dialog units, which scale with the font above. The label has the
    // id -1 because nothing looks it up or handles it.
    form.items = {
        {afx::DialogControl::PushButton, "Go", IDC_GO, 10, 10, 50, 14, WS_TABSTOP},
        {afx::DialogControl::AutoCheckBox, "Repeat", IDC_REPEAT, 10, 30, 40, 10, WS_TABSTOP},
        {afx::DialogControl::Trackbar, "", IDC_LEVEL, 10, 50, 100, 15, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP},
        {afx::DialogControl::LText, "Label", -1, 70, 12, 30, 8},
    };
    table.dialogs[IDD_TESTFORM] = form;
    return table;
}

} // namespace

const afx::ResourceTable& Resources()
{
    // Built on the first call and kept to the end of the process, so the address passed to
    // SetResources stays valid through every run.
    static const afx::ResourceTable table = Build();
    return table;
}

} // namespace testapp
