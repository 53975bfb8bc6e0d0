// The text of one mimeapps.list file (the XDG MIME applications format):
// groups such as [Default Applications] holding "type=id;id;" entries.
// Reading finds the desktop ids listed for a type; editing changes one
// entry and keeps every other line as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xdg {

inline constexpr std::string_view kDefaultApplicationsGroup = "Default Applications";
inline constexpr std::string_view kAddedAssociationsGroup = "Added Associations";
inline constexpr std::string_view kRemovedAssociationsGroup = "Removed Associations";

// The desktop ids listed for mimeType in group (named without brackets),
// in order; the first entry for the type counts, as the desktop's own
// readers take it.
std::vector<std::string> ListedDesktopIds(std::string_view text, std::string_view group, std::string_view mimeType);

// The text with desktopId first in the [Default Applications] entry of
// mimeType (the ids listed before stay behind it as fallbacks), the entry
// or the group added where missing; every other line kept.
std::string WithDefaultApplication(std::string_view text, std::string_view mimeType, std::string_view desktopId);

// The ids of a ';'-separated list value.
std::vector<std::string> DesktopIdList(std::string_view value);

} // namespace xdg
