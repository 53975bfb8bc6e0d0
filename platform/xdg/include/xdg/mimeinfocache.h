// Which MIME types the desktop entries of one applications folder list:
// read from the folder's mimeinfo.cache while that is up to date, else from
// the entries themselves; and the cache written for a folder (the desktop's
// own readers, such as GLib's, see an entry's types only through it).
#pragma once

#include "files/safefile.h"

#include <map>
#include <string>
#include <vector>

namespace xdg {

// Desktop ids by the type they list.
using TypeListing = std::map<std::string, std::vector<std::string>>;

TypeListing ReadTypeListing(const std::string& applicationsDir);

// The folder's mimeinfo.cache brought up to date from its entries.
files::FileWriteStatus UpdateMimeinfoCache(const std::string& applicationsDir);

// The desktop id of a desktop file below an applications folder
// ("kde/player.desktop" gives "kde-player.desktop").
std::string DesktopIdOf(const std::string& relativePath);

// The MimeType list of a desktop entry's text; empty when it has none or
// is Hidden (deleted).
std::vector<std::string> DesktopEntryMimeTypes(const std::string& entryText);

} // namespace xdg
