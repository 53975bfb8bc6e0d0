// Registration of the program's document type with the desktop, as the XDG
// specifications describe it: a desktop entry under the user's data folder
// that opens files through the shell switch, the document icon in the
// user's icon theme, and the program as default handler of the type only
// when the user has no other default for it.
//
// Every file is written atomically, and only when its bytes change; the
// desktop tools are run with argument lists, never through a shell, and
// their absence is no error.
#pragma once

#include "resources.h"

#include <QImage>

#include <string>
#include <vector>

namespace afx {

struct ShellFileTypeInfo {
    std::string applicationName; // desktop entry Name ("Corvale")
    std::string desktopId;       // entry file "<desktopId>.desktop"
    std::string programPath;     // absolute path of the program
    std::string shellSwitch = "/dde";
    std::string typeId;          // "Wave.Document"
    std::string typeName;        // "Wave Document"
    std::string extension;       // ".wav"
    std::vector<std::string> mimeTypes; // the first is the main type
    std::vector<QImage> documentIcon;     // the type's icon, any sizes
    std::vector<QImage> applicationIcon;  // the entry's icon; optional
    std::string fileVersion;    // the version record's, as X-File-Version; optional
    std::string productVersion; // likewise, as X-Product-Version
};

// What one registration did.
struct ShellRegistrationResult {
    bool entryWritten = false;
    bool iconsInstalled = false;
    bool databaseRefreshed = false; // update-desktop-database ran
    bool defaultSet = false;        // the program is now the default
    std::string existingDefault;    // another program's default, left alone
};

// The MIME types of documents with extension (".wav" gives audio/x-wav
// and its alias audio/wav); empty when the extension is unknown.
std::vector<std::string> MimeTypesForExtension(const std::string& extension);

// One Exec argument quoted as the desktop entry format requires, ready to
// be written as part of the key's value.
std::string QuoteExecArgument(const std::string& argument);

// The desktop entry's text for info.
std::string DesktopEntryText(const ShellFileTypeInfo& info, const std::string& iconName);

// The name the type's icon is installed under ("corvale-wave-document").
std::string DocumentIconName(const ShellFileTypeInfo& info);

// The first desktop id listed as default for mimeType in the user's and the
// system's mimeapps.list files, in the XDG lookup order; empty when none.
std::string ListedDefaultApplication(const std::string& mimeType);

// mimeapps.list text with "<mimeType>=<desktopFile>" as the default in its
// [Default Applications] group; every other line kept as it was.
std::string WithDefaultApplication(const std::string& mimeappsText, const std::string& mimeType,
                                   const std::string& desktopFile);

// Registers the type for the current user; brought up to date at every
// start, rewriting only what differs.
ShellRegistrationResult RegisterShellFileTypes(const ShellFileTypeInfo& info);

} // namespace afx
