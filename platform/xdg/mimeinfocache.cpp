/*
 * Maps MIME types to the desktop ids that handle them, for one applications folder. Reading
 * prefers the folder's mimeinfo.cache while it is at least as new as the folder, and otherwise
 * scans the desktop entries themselves. Updating always scans the entries, so an outdated cache is
 * never copied into the new one, and writes the format that the reading side parses.
 */
#include "xdg/mimeinfocache.h"

#include "files/textlines.h"
#include "xdg/desktopentry.h"
#include "xdg/mimeappslist.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDesktopSuffix = ".desktop";
constexpr std::string_view kCacheGroup = "[MIME Cache]";

double ModifiedTime(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return -1;
    return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) * 1e-9;
}

std::string CachePath(const std::string& applicationsDir)
{
    return applicationsDir + "/mimeinfo.cache";
}

xdg::TypeListing ListingFromCache(const std::string& cache)
{
    xdg::TypeListing listing;
    const std::string text = files::RegularFileText(cache);
    bool inCache = false;
    for (const std::string_view line : files::TextLines(text)) {
        if (line.starts_with('['))
            inCache = line.starts_with(kCacheGroup);
        else if (const std::size_t equals = line.find('='); inCache && equals != std::string_view::npos)
            listing[std::string(line.substr(0, equals))] = xdg::DesktopIdList(line.substr(equals + 1));
    }
    return listing;
}

xdg::TypeListing ListingFromEntries(const std::string& applicationsDir)
{
    xdg::TypeListing listing;
    std::error_code error;
    std::vector<std::string> ids;
    // A missing folder sets error at once and gives an empty listing. The increment resets error,
    // so a failed is_regular_file skips one name and not the rest of the walk.
    for (fs::recursive_directory_iterator it(applicationsDir, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > kDesktopSuffix.size() && name.ends_with(kDesktopSuffix) && it->is_regular_file(error))
            ids.push_back(it->path().lexically_relative(applicationsDir).string());
    }
    // Directory order is unspecified; sorting gives the same preference order, and the same cache
    // text, on every run.
    std::sort(ids.begin(), ids.end());
    for (const std::string& relative : ids)
        for (const std::string& type :
             xdg::DesktopEntryMimeTypes(files::RegularFileText(applicationsDir + "/" + relative)))
            listing[type].push_back(xdg::DesktopIdOf(relative));
    return listing;
}

} // namespace

xdg::TypeListing xdg::ReadTypeListing(const std::string& applicationsDir)
{
    const std::string cache = CachePath(applicationsDir);
    // A folder's time changes when a name in it is added, removed or renamed, not when an entry is
    // rewritten in place, so such a rewrite must be followed by UpdateMimeinfoCache.
    if (files::IsRegularFile(cache) && ModifiedTime(cache) >= ModifiedTime(applicationsDir))
        return ListingFromCache(cache);
    return ListingFromEntries(applicationsDir);
}

files::FileWriteStatus xdg::UpdateMimeinfoCache(const std::string& applicationsDir)
{
    std::string text = std::string(kCacheGroup) + "\n";
    for (const auto& [type, ids] : ListingFromEntries(applicationsDir)) {
        text += type + "=";
        for (const std::string& id : ids)
            text += id + ";";
        text += "\n";
    }
    return files::UpdateFileContents(CachePath(applicationsDir), text);
}

// Not reversible: "vendor/name.desktop" and "vendor-name.desktop" share one id, which is why
// DesktopFile has to try several paths.
std::string xdg::DesktopIdOf(const std::string& relativePath)
{
    std::string id = relativePath;
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

std::vector<std::string> xdg::DesktopEntryMimeTypes(const std::string& entryText)
{
    // A hidden entry counts as deleted, so it offers no types.
    if (DesktopEntryValue(entryText, "Hidden") == "true")
        return {};
    return DesktopIdList(DesktopEntryValue(entryText, "MimeType"));
}
