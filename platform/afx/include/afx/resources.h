// Resources: the program's strings, menus, accelerators, tool bars, dialog
// templates, icons and bitmaps, handed to the framework as data at start-up
// and looked up by id, the way a Windows program's resource script is.
//
// Images are 16-colour pixel art kept as text: one string per row, one
// character per pixel, '0'–'9' and 'a'–'f' indexing the standard 16-colour
// palette (0 black, 1 maroon, 2 green, 3 olive, 4 navy, 5 purple, 6 teal,
// 7 silver, 8 grey, 9 red, a lime, b yellow, c blue, d fuchsia, e aqua,
// f white); ' ' is transparent.
#pragma once

#include "wintypes/wintypes.h"

#include <map>
#include <string>
#include <vector>

namespace afx {

// Menu item flags.
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_SEPARATOR = 0x0800;

// One menu item: a popup when it has items, a separator with MF_SEPARATOR,
// otherwise a command. Text may carry '&' mnemonics and a '\t' before the
// shortcut text.
struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    std::vector<MenuItem> items;
};

struct MenuResource {
    std::vector<MenuItem> popups;
};

// Accelerator modifier flags, as in an ACCELERATORS table.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// Virtual keys the program's accelerators use.
constexpr UINT VK_F6 = 0x75;

struct Accelerator {
    BYTE flags;
    UINT key; // virtual key ('O' for the letter O)
    UINT command;
};

struct PixelArt {
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
};

// An icon: the same picture at one or more sizes.
struct IconResource {
    std::vector<PixelArt> images;
};

// A tool bar: buttons in order (0 is a separator), each command drawing the
// next image of the bitmap, which holds the images side by side.
struct ToolBarResource {
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::vector<UINT> buttons;
};

// Dialog controls.
enum class DialogControl {
    PushButton,
    DefPushButton,
    AutoCheckBox,
    Trackbar,
    LText,
    GroupBox,
    Icon,
};

// One control of a dialog template; position and size in dialog units.
// For an Icon the text is empty and iconId names the icon.
struct DialogItem {
    DialogControl kind;
    std::string text;
    int id; // -1 for controls without an id
    int x, y, cx, cy;
    DWORD style = 0;
    UINT iconId = 0;
};

struct DialogTemplate {
    std::string caption;
    int cx = 0, cy = 0; // dialog units
    DWORD style = 0;
    std::string fontName;
    int fontPointSize = 8;
    std::vector<DialogItem> items; // in resource (and tab) order
};

struct VersionResource {
    std::string fileVersion;    // "1.0.0.1"
    std::string productVersion; // "2.0.0.1"
    std::map<std::string, std::string> strings;
};

// How the program presents itself to the desktop: the texts of its desktop
// entry, and the MIME types of each document type by its template's
// resource id (the main type first, then its aliases).
struct DesktopResource {
    std::string genericName;
    std::string comment;
    std::string categories; // ';'-terminated
    std::string keywords;   // the desktop entry's search words, ';'-terminated
    std::map<UINT, std::vector<std::string>> mimeTypes;
};

struct ResourceTable {
    std::map<UINT, std::string> strings;
    std::map<UINT, MenuResource> menus;
    std::map<UINT, std::vector<Accelerator>> accelerators;
    std::map<UINT, ToolBarResource> toolBars;
    std::map<UINT, PixelArt> bitmaps;
    std::map<UINT, IconResource> icons;
    std::map<UINT, DialogTemplate> dialogs;
    VersionResource version;
    DesktopResource desktop;
};

// Installs the program's resources; the table must outlive every window.
void SetResources(const ResourceTable* table);
const ResourceTable& Resources();

// Lookups by id; a missing id gives an empty string or null.
std::string LoadString(UINT id);
const MenuResource* FindMenu(UINT id);
const std::vector<Accelerator>* FindAccelerators(UINT id);
const ToolBarResource* FindToolBar(UINT id);
const PixelArt* FindBitmap(UINT id);
const IconResource* FindIcon(UINT id);
const DialogTemplate* FindDialog(UINT id);

} // namespace afx
