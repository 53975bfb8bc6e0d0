/*
 * Works out which applications open a MIME type by searching the user's and the system's folders
 * in order of importance. The environment yields the folders, the constructor reads their
 * association lists into m_levels, and the queries walk those levels from first to last. Lists and
 * type listings are kept once read, while DesktopFile looks at the disk on each call, so a new
 * object is needed to see changed lists. An optional assumption replaces what the user's own
 * applications folder says about one desktop id.
 */
#include "xdg/mimeassociations.h"

#include "files/safefile.h"
#include "xdg/mimeappslist.h"
#include "xdg/mimeinfocache.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

std::string Environment(const char* name)
{
    // getenv returns null for an unset name, which a std::string must not be built from; unset and
    // empty then look alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A ':'-separated list of absolute folders; relative ones are ignored, as
// the base directory rules require.
std::vector<std::string> FolderList(const std::string& value)
{
    std::vector<std::string> folders;
    std::size_t start = 0;
    // The bound includes size(), where a trailing colon leaves one last empty piece to drop.
    // "/a::b:/c" gives "/a", "" (dropped), "b" (dropped as relative) and "/c".
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(':', start), value.size());
        std::string folder = value.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/')
            folders.push_back(std::move(folder));
        start = end + 1;
    }
    return folders;
}

std::string AbsoluteOr(const std::string& value, const std::string& fallback)
{
    return !value.empty() && value.front() == '/' ? value : fallback;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

xdg::XdgFolders xdg::XdgFolders::FromEnvironment()
{
    const std::string home = Environment("HOME");
    XdgFolders folders;
    folders.configHome = AbsoluteOr(Environment("XDG_CONFIG_HOME"), home + "/.config");
    folders.configDirs = FolderList(Environment("XDG_CONFIG_DIRS"));
    // Tested after filtering, so a variable that names only relative folders also falls back to
    // the default.
    if (folders.configDirs.empty())
        folders.configDirs = {"/etc/xdg"};
    folders.dataHome = AbsoluteOr(Environment("XDG_DATA_HOME"), home + "/.local/share");
    folders.dataDirs = FolderList(Environment("XDG_DATA_DIRS"));
    if (folders.dataDirs.empty())
        folders.dataDirs = {"/usr/local/share", "/usr/share"};
    std::string desktops = Environment("XDG_CURRENT_DESKTOP");
    // Lower case because the names become file name prefixes: "KDE:GNOME" leads to
    // kde-mimeapps.list, then gnome-mimeapps.list. The unsigned char keeps negative values out of
    // tolower.
    std::transform(desktops.begin(), desktops.end(), desktops.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t start = 0;
    while (start < desktops.size()) {
        const std::size_t end = std::min(desktops.find(':', start), desktops.size());
        if (end > start)
            folders.desktops.push_back(desktops.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// The order of m_levels is the order of precedence for every query: user configuration, system
// configuration, user data, system data. Within a level the desktop-specific lists come before the
// general one, and defaults.list comes last. The body must use m_folders, since the parameter has
// been moved from.
xdg::CMimeAssociations::CMimeAssociations(XdgFolders folders, std::optional<UserEntryAssumption> assumption)
    : m_folders(std::move(folders))
    , m_assumption(std::move(assumption))
{
    auto listsIn = [this](const std::string& dir, bool inDataFolder) {
        std::vector<std::string> lists;
        for (const std::string& desktop : m_folders.desktops)
            lists.push_back(files::RegularFileText(dir + "/" + desktop + "-mimeapps.list"));
        lists.push_back(files::RegularFileText(dir + "/mimeapps.list"));
        if (inDataFolder)
            lists.push_back(files::RegularFileText(dir + "/defaults.list"));
        return lists;
    };
    // The empty second member marks a level that holds lists but no desktop entries; DesktopFile
    // and Applications skip it by that.
    m_levels.push_back({listsIn(m_folders.configHome, false), {}});
    for (const std::string& dir : m_folders.configDirs)
        m_levels.push_back({listsIn(dir, false), {}});
    m_levels.push_back({listsIn(m_folders.dataHome + "/applications", true), m_folders.dataHome + "/applications"});
    for (const std::string& dir : m_folders.dataDirs)
        m_levels.push_back({listsIn(dir + "/applications", true), dir + "/applications"});
}

bool xdg::CMimeAssociations::IsAssumed(const Level& level, const std::string& desktopId) const
{
    return m_assumption && m_assumption->desktopId == desktopId &&
           level.applicationsDir == m_folders.dataHome + "/applications";
}

std::string xdg::CMimeAssociations::DesktopFile(const std::string& desktopId) const
{
    if (desktopId.empty() || desktopId.find('/') != std::string::npos)
        return {};
    for (const Level& level : m_levels) {
        if (level.applicationsDir.empty())
            continue;
        if (IsAssumed(level, desktopId)) {
            // With assumed types the path is returned without a look at the disk, as the file may
            // not exist yet. Without them the user's file is passed over even if present, and the
            // system folders may answer.
            if (m_assumption->mimeTypes)
                return level.applicationsDir + "/" + desktopId;
            continue;
        }
        // "vendor-name.desktop" may be "vendor/name.desktop".
        std::string relative = desktopId;
        // Tries the id as it stands, then with one dash at a time turned into a slash:
        // "a-b-c.desktop", "a/b-c.desktop", "a-b/c.desktop". Zero means no dash is replaced. The
        // break below must come before the next find, whose npos would otherwise be used as an
        // index.
        for (std::size_t dash = 0;; dash = relative.find('-', dash + 1)) {
            if (dash != 0)
                relative[dash] = '/';
            if (files::IsRegularFile(level.applicationsDir + "/" + relative))
                return level.applicationsDir + "/" + relative;
            if (dash != 0)
                relative[dash] = '-';
            if (relative.find('-', dash + 1) == std::string::npos)
                break;
        }
    }
    return {};
}

// The assumed entry counts as installed either way: a list that names it
// names an entry that is, or is about to be, there. Only its own listing of
// types depends on the assumption.
bool xdg::CMimeAssociations::IsInstalled(const std::string& desktopId) const
{
    return (m_assumption && m_assumption->desktopId == desktopId) || !DesktopFile(desktopId).empty();
}

// Fills m_listings on first use although const, so calls from several threads on one object need a
// lock. The assumption is applied to a copy, which leaves the stored listing as it was read.
std::vector<std::string> xdg::CMimeAssociations::ListingIn(const Level& level, const std::string& mimeType) const
{
    auto cached = m_listings.find(level.applicationsDir);
    if (cached == m_listings.end())
        cached = m_listings.emplace(level.applicationsDir, xdg::ReadTypeListing(level.applicationsDir)).first;
    const xdg::TypeListing& listing = cached->second;
    std::vector<std::string> ids;
    if (const auto found = listing.find(mimeType); found != listing.end())
        ids = found->second;
    if (m_assumption && level.applicationsDir == m_folders.dataHome + "/applications") {
        // Erasing first keeps the id from appearing twice, and drops it when the assumption gives
        // it no types. Put back at the front, it outranks the folder's other entries.
        std::erase(ids, m_assumption->desktopId);
        if (m_assumption->mimeTypes && Contains(*m_assumption->mimeTypes, mimeType))
            ids.insert(ids.begin(), m_assumption->desktopId);
    }
    return ids;
}

std::vector<std::string> xdg::CMimeAssociations::Applications(const std::string& mimeType) const
{
    std::vector<std::string> applications;
    std::vector<std::string> removed;
    for (const Level& level : m_levels) {
        for (const std::string& list : level.lists)
            for (const std::string& id : ListedDesktopIds(list, kAddedAssociationsGroup, mimeType))
                if (!Contains(removed, id) && !Contains(applications, id) && IsInstalled(id))
                    applications.push_back(id);
        // Gathered after this level's additions, so a removal does not cancel an addition of the
        // same level, but does hide the id from this level's folder listing and from all later
        // levels.
        for (const std::string& list : level.lists)
            for (std::string& id : ListedDesktopIds(list, kRemovedAssociationsGroup, mimeType))
                removed.push_back(std::move(id));
        if (level.applicationsDir.empty())
            continue;
        for (const std::string& id : ListingIn(level, mimeType)) {
            // Only the entry the id resolves to counts: one of the same id in
            // a more important folder hides this one.
            const std::string file = DesktopFile(id);
            // The added slash stops a folder whose name merely begins the same from matching; an
            // empty path, for an id not found, fails here too.
            if (!Contains(removed, id) && !Contains(applications, id) && file.starts_with(level.applicationsDir + "/"))
                applications.push_back(id);
        }
    }
    return applications;
}

// Disregards precedence: a removal in the least important list counts, even where Applications
// still offers the id because a more important level added it.
bool xdg::CMimeAssociations::IsRemoved(const std::string& mimeType, const std::string& desktopId) const
{
    for (const Level& level : m_levels)
        for (const std::string& list : level.lists)
            if (Contains(ListedDesktopIds(list, kRemovedAssociationsGroup, mimeType), desktopId))
                return true;
    return false;
}

// Explicit defaults of all levels are tried before any association, and ids that are not installed
// are passed over. Removed associations do not affect an explicit default; they matter only in the
// fallback to Applications.
std::string xdg::CMimeAssociations::DefaultApplication(const std::string& mimeType) const
{
    for (const Level& level : m_levels)
        for (const std::string& list : level.lists)
            for (const std::string& id : ListedDesktopIds(list, kDefaultApplicationsGroup, mimeType))
                if (IsInstalled(id))
                    return id;
    const std::vector<std::string> applications = Applications(mimeType);
    return applications.empty() ? std::string() : applications.front();
}
