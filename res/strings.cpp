/*
 * Builds the table of texts the program looks up by numeric id: the frame title, the document
 * type's description, command prompts, status bar indicators and window command prompts. Fixed
 * entries come from one initializer list, and a loop then adds the recently opened files. The map
 * is returned by value, and CorvaleResources places it first in its table.
 */
#include "res/resource.h"
#include "res/resource_table.h"

#include "res/corvale_version.h"

namespace res {

// In a command's text the part before the newline is the longer prompt and the part after it the
// short tool tip; an entry without a newline has only the prompt. IDR_WAVETYPE is different: its
// newlines separate positional fields, so an empty or unneeded field still has to keep its
// newline. Its leading newline makes the first field empty.
std::map<UINT, std::string> Strings()
{
    std::map<UINT, std::string> strings = {
        {IDR_MAINFRAME, std::string("Corvale Ver ") + kShortVersion},
        {IDR_WAVETYPE, "\nWave\nWave\nWave Files (*.wav)\n.wav\nWave.Document\nWave Document"},
        {AFX_IDS_APP_TITLE, "Corvale"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},

        {ID_SOUND_PLAYALL, "Play all open sound buffers"},
        {ID_SOUND_STOPALL, "Stop all playing buffers"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_CLOSE, "Close the active document\nClose"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
        {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {AFX_IDS_SCSIZE, "Change the window size"},
        {AFX_IDS_SCMOVE, "Change the window position"},
        {AFX_IDS_SCMINIMIZE, "Reduce the window to an icon"},
        {AFX_IDS_SCMAXIMIZE, "Enlarge the window to full size"},
        {AFX_IDS_SCNEXTWINDOW, "Switch to the next document window"},
        {AFX_IDS_SCPREVWINDOW, "Switch to the previous document window"},
        {AFX_IDS_SCCLOSE, "Close the active window and prompts to save the documents"},
        {AFX_IDS_SCRESTORE, "Restore the window to normal size"},
        {AFX_IDS_SCTASKLIST, "Activate Task List"},
        {AFX_IDS_MDICHILD, "Activate this window"},
    };
    // Both ends are included, so each id from the first recent-file slot to the last gets the same
    // text. Assignment through operator[] would silently replace an entry already listed above
    // under one of these ids.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id)
        strings[id] = "Open this document";
    return strings;
}

} // namespace res
