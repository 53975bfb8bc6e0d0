/*
 * Reads and edits the text of MIME association lists in memory, leaving the reading and writing of
 * files to its callers. A lookup walks the lines, tracks whether the wanted group is open, and
 * splits the matching entry's value into desktop ids. An edit copies the text into lines, changes
 * or adds a single entry and joins them again, so other groups, comments and their order survive.
 */
#include "xdg/mimeappslist.h"

#include "files/textlines.h"

#include <algorithm>
#include <cctype>

namespace {

// Needs only the opening bracket, so a damaged header such as "[Broken" still closes the group
// before it.
bool IsGroupHeader(std::string_view line)
{
    const std::string_view trimmed = files::TrimmedText(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

bool IsHeaderOf(std::string_view line, std::string_view group)
{
    const std::string_view trimmed = files::TrimmedText(line);
    // The size test comes first: it rules out an empty line, on which front() and back() would be
    // undefined.
    return trimmed.size() == group.size() + 2 && trimmed.front() == '[' && trimmed.back() == ']' &&
           trimmed.substr(1, group.size()) == group;
}

// The key of a "key=value" line, or empty for any other line.
std::string_view KeyOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : files::TrimmedText(line.substr(0, equals));
}

std::string_view ValueOf(std::string_view line)
{
    // Without a '=' the npos from find wraps round to 0 and the whole line comes back, so match
    // the key with KeyOf first.
    return line.substr(line.find('=') + 1);
}

} // namespace

std::vector<std::string> xdg::DesktopIdList(std::string_view value)
{
    std::vector<std::string> ids;
    while (true) {
        const std::size_t end = value.find(';');
        const std::string_view id = files::TrimmedText(value.substr(0, end));
        if (!id.empty())
            ids.emplace_back(id);
        if (end == std::string_view::npos)
            break;
        value.remove_prefix(end + 1);
    }
    return ids;
}

// The first entry for the type wins, even with an empty value; later ones are not merged in.
std::vector<std::string> xdg::ListedDesktopIds(std::string_view text, std::string_view group, std::string_view mimeType)
{
    bool inGroup = false;
    for (const std::string_view line : files::TextLines(text)) {
        if (IsGroupHeader(line))
            inGroup = IsHeaderOf(line, group);
        else if (inGroup && KeyOf(line) == mimeType)
            return DesktopIdList(ValueOf(line));
    }
    return {};
}

std::string xdg::WithDefaultApplication(std::string_view text, std::string_view mimeType, std::string_view desktopId)
{
    const std::string entry = std::string(mimeType) + "=" + std::string(desktopId) + ";";
    std::vector<std::string> lines;
    for (const std::string_view line : files::TextLines(text))
        lines.emplace_back(line);

    const auto group = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return IsHeaderOf(line, kDefaultApplicationsGroup);
    });
    if (group == lines.end()) {
        if (!lines.empty() && !files::TrimmedText(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(kDefaultApplicationsGroup) + "]");
        lines.push_back(entry);
    } else {
        const auto groupEnd =
            std::find_if(std::next(group), lines.end(), [](const std::string& line) { return IsGroupHeader(line); });
        const auto existing =
            std::find_if(std::next(group), groupEnd, [&](const std::string& line) { return KeyOf(line) == mimeType; });
        if (existing != groupEnd) {
            // The new default goes first and the former ones stay behind it: making b the default
            // turns "a;b;c;" into "b;a;c;".
            std::string value = std::string(desktopId) + ";";
            for (const std::string& id : DesktopIdList(ValueOf(*existing)))
                if (id != desktopId)
                    value += id + ";";
            *existing = std::string(mimeType) + "=" + value;
        } else {
            // After the group's last entry, before any blank lines that
            // separate it from the next group.
            auto at = groupEnd;
            // Stopping right after the header keeps the entry inside its group when that group
            // holds nothing but blank lines.
            while (at != std::next(group) && files::TrimmedText(*std::prev(at)).empty())
                --at;
            lines.insert(at, entry);
        }
    }

    std::string result;
    for (const std::string& line : lines)
        result.append(line).append("\n");
    return result;
}
