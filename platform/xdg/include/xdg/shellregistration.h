// Registration of the program's document type with the desktop, as the XDG
// specifications describe it: a desktop entry in the user's data folder that
// opens files through the shell switch and its icons in the hicolor theme
// (neither where an installed entry on the XDG path already starts this
// program: its installation holds both), and the program made the default
// for the type only where nothing else answered for it. An application that answered before keeps answering:
// where the program's own entry would outrank it, its choice is written
// down in the user's mimeapps.list.
//
// Every file is replaced safely and only when its bytes change; nothing is
// asked of the desktop's tools: the answers come from the XDG files. After
// the entry changed, update-desktop-database (where installed) refreshes
// the folder's mimeinfo.cache; without it the cache is written here.
#pragma once

#include "xdg/desktopentry.h"
#include "xdg/themeicons.h"

#include <string>
#include <vector>

namespace xdg {

struct ShellFileTypeInfo {
    std::string applicationName; // desktop entry Name ("Corvale")
    std::string desktopId;       // entry file "<desktopId>.desktop"
    std::string programPath;     // absolute path of the program
    std::string shellSwitch = "/dde";
    std::string typeId;                 // "Wave.Document"
    std::string typeName;               // "Wave Document"
    std::string extension;              // ".wav"
    std::vector<std::string> mimeTypes; // the first is the main type
    std::string genericName;            // the entry's GenericName, Comment,
    std::string comment;                // Categories and Keywords; optional
    std::string categories;
    std::string keywords;
    ThemeIconDrawing documentIcon;    // the type's icon
    ThemeIconDrawing applicationIcon; // the entry's icon; optional
    std::string fileVersion;          // the version record's, as X-File-Version; optional
    std::string productVersion;       // likewise, as X-Product-Version
};

// What one registration did.
struct ShellRegistrationResult {
    bool usesInstalledEntry = false;       // an installed entry starts this program
    bool entryWritten = false;             // the user's entry is in place
    bool iconsInstalled = false;           // into the user's theme folder
    bool databaseRefreshed = false;        // update-desktop-database ran
    bool isDefault = false;                // the program answers for the main type
    std::string existingDefault;           // another program's default, kept
    std::vector<std::string> keptDefaults; // types whose default was written down to keep it
};

// The entry's name of the type's icon: the main MIME type as the icon
// theme names it ("audio/x-wav" gives "audio-x-wav").
std::string DocumentIconName(const ShellFileTypeInfo& info);
// The entry's icon: the application's own, else the document's.
std::string EntryIconName(const ShellFileTypeInfo& info);

DesktopEntryInfo DesktopEntryInfoOf(const ShellFileTypeInfo& info);

// Registers the type for the current user; brought up to date at every
// start, rewriting only what differs.
ShellRegistrationResult RegisterShellFileTypes(const ShellFileTypeInfo& info);

} // namespace xdg
