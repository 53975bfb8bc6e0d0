// The program's desktop entry (the XDG desktop entry format): its text, the
// quoting its Exec key needs, and the program an existing entry starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xdg {

// What the entry says about the program.
struct DesktopEntryInfo {
    std::string name;        // Name ("Corvale")
    std::string genericName; // GenericName; optional
    std::string comment;     // Comment; optional
    std::string categories;  // Categories, ';'-terminated; optional
    std::string keywords;    // Keywords, ';'-terminated; optional
    std::string iconName;    // Icon, a theme icon name
    std::string programPath; // absolute path of the program
    std::string shellSwitch; // passed before the file, as "/dde"; optional
    std::vector<std::string> mimeTypes;
    std::string fileVersion;     // the version record's, as X-File-Version; optional
    std::string productVersion;  // likewise, as X-Product-Version
    bool writtenAtStart = false; // marks an entry a start wrote for itself
};

// The key that marks an entry written by a start (not installed, not the
// user's own), which a later start may therefore replace or remove.
inline constexpr std::string_view kWrittenAtStartKey = "X-Written-At-Start";

// One Exec argument quoted as the entry format requires, ready to be
// written as part of the key's value.
std::string QuoteExecArgument(const std::string& argument);

std::string DesktopEntryText(const DesktopEntryInfo& info);

// The raw value of key in the entry's [Desktop Entry] group; empty when
// it has none.
std::string DesktopEntryValue(const std::string& entryText, std::string_view key);

// The program an entry's Exec starts (its first argument, unquoted);
// empty when the text has no Exec.
std::string ExecProgramOf(const std::string& entryText);

} // namespace xdg
