// Which application the desktop opens a MIME type with, found the way the
// XDG MIME applications rules say, from the files alone (no tool is run):
// the [Default Applications] of the mimeapps.list files in precedence order,
// else the most preferred associated application, where the associations
// are each folder's [Added Associations] and the installed desktop entries
// that list the type, less the [Removed Associations] of that folder and
// the ones above it.
//
// GIO answers the same two questions for the desktop as it is (who handles
// a type, and the default), and the association tests ask it and xdg-mime
// after real starts; the lookup stays our own because registration must
// ask them of the desktop as it will be, before the user's entry is
// written or after it would change (UserEntryAssumption), which GIO, reading
// only the files in place, cannot answer.
#pragma once

#include "xdg/mimeinfocache.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xdg {

// The folders of the lookup, most important first.
struct XdgFolders {
    std::string configHome;
    std::vector<std::string> configDirs;
    std::string dataHome;
    std::vector<std::string> dataDirs;
    std::vector<std::string> desktops; // XDG_CURRENT_DESKTOP, lower case

    // From the XDG environment variables and their documented defaults.
    static XdgFolders FromEnvironment();
};

// A desktop entry in the user's data folder taken as it will be rather
// than as it is: listing these types, or absent. Lists that name it
// explicitly count either way.
struct UserEntryAssumption {
    std::string desktopId;
    std::optional<std::vector<std::string>> mimeTypes; // nullopt: as if absent
};

class CMimeAssociations {
public:
    explicit CMimeAssociations(XdgFolders folders, std::optional<UserEntryAssumption> assumption = std::nullopt);

    // The desktop id that answers as the default for mimeType; empty when
    // none does.
    std::string DefaultApplication(const std::string& mimeType) const;
    // Every application associated with mimeType, most preferred first
    // (what "Open With" offers).
    std::vector<std::string> Applications(const std::string& mimeType) const;
    // Whether a mimeapps.list removes desktopId's association with mimeType.
    bool IsRemoved(const std::string& mimeType, const std::string& desktopId) const;
    // The file desktopId resolves to; empty when it is not installed.
    std::string DesktopFile(const std::string& desktopId) const;

private:
    // One level of the lookup: a configuration or a data folder.
    struct Level {
        std::vector<std::string> lists; // mimeapps.list texts, desktop-specific first
        std::string applicationsDir;    // data folders only
    };

    bool IsInstalled(const std::string& desktopId) const;
    // Desktop ids in one data folder that list mimeType, in a stable order.
    std::vector<std::string> ListingIn(const Level& level, const std::string& mimeType) const;
    bool IsAssumed(const Level& level, const std::string& desktopId) const;

    XdgFolders m_folders;
    std::optional<UserEntryAssumption> m_assumption;
    std::vector<Level> m_levels;
    mutable std::map<std::string, TypeListing> m_listings; // read once, by folder
};

} // namespace xdg
