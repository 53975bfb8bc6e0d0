// Bytes as one of the key files the framework reads and edits for the user:
// the profile (Corvale.conf) and mimeapps.list. Reading takes any bytes
// without fault; a value stored and read back is the same bytes, also
// among whatever else the file holds; a byte-order mark in front changes
// nothing that is read, and the group is written once; the registration's
// edit of mimeapps.list puts the program first for the type and leaves
// every other line as it was.
#include "tests/fuzz/fuzz_target.h"

#include "files/profilefile.h"
#include "files/textlines.h"
#include "xdg/mimeappslist.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kGroup = "Recent File List";
constexpr const char* kType = "audio/x-wav";
constexpr const char* kDesktopId = "corvale.desktop";

// The lines the edit may touch (the type's entries, group headers and
// blank lines) left out.
std::vector<std::string> UntouchedLines(std::string_view text)
{
    std::vector<std::string> lines;
    for (const std::string_view line : files::TextLines(text)) {
        const std::string_view trimmed = files::TrimmedText(line);
        const std::size_t equals = line.find('=');
        const bool typeEntry = equals != std::string_view::npos && files::TrimmedText(line.substr(0, equals)) == kType;
        if (!trimmed.empty() && trimmed.front() != '[' && !typeEntry)
            lines.emplace_back(line);
    }
    return lines;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kGroupHeader = "[Recent%20File%20List]";

// The profile's lines outside the group, blank ones left out.
std::vector<std::string> LinesOutsideTheGroup(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> lines;
    bool inGroup = false;
    for (const std::string_view line : files::TextLines(text)) {
        const std::string_view trimmed = files::TrimmedText(line);
        if (!trimmed.empty() && trimmed.front() == '[')
            inGroup = trimmed == kGroupHeader;
        if (!inGroup && !trimmed.empty())
            lines.emplace_back(line);
    }
    return lines;
}

int GroupHeaders(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    int headers = 0;
    for (const std::string_view line : files::TextLines(text))
        headers += files::TrimmedText(line) == kGroupHeader;
    return headers;
}

// Values made of the input itself, for a group written into it.
std::map<std::string, std::string> ValuesFrom(const std::string& bytes)
{
    const std::size_t half = bytes.size() / 2;
    return {{"File1", bytes}, {"File2", bytes.substr(0, half)}, {"a key = [x]", bytes.substr(half)}};
}

void CheckProfile(const std::string& bytes)
{
    fuzz::Require(files::UnescapedProfileValue(files::EscapedProfileValue(bytes)) == bytes,
                  "a value stored in the profile reads back as the same bytes");
    const std::map<std::string, std::string> values = files::ProfileGroupValues(bytes, kGroup);
    const std::string rewritten = files::WithProfileGroup(bytes, kGroup, values);
    fuzz::Require(files::ProfileGroupValues(rewritten, kGroup) == values,
                  "the list written back reads as the list read");
    fuzz::Require(GroupHeaders(rewritten) == (values.empty() ? 0 : 1), "the group is written once");

    const std::map<std::string, std::string> stored = ValuesFrom(bytes);
    const std::string written = files::WithProfileGroup(bytes, kGroup, stored);
    fuzz::Require(files::ProfileGroupValues(written, kGroup) == stored,
                  "values stored among the file's other lines read back as the same bytes");
    fuzz::Require(LinesOutsideTheGroup(written) == LinesOutsideTheGroup(bytes),
                  "storing the group keeps every line outside it");

    if (!bytes.starts_with(kByteOrderMark)) {
        const std::string marked = std::string(kByteOrderMark) + bytes;
        fuzz::Require(files::ProfileGroupValues(marked, kGroup) == values,
                      "a byte-order mark in front changes nothing read");
        fuzz::Require(files::WithProfileGroup(marked, kGroup, stored) == std::string(kByteOrderMark) + written,
                      "a byte-order mark in front stays, and the group is stored as without it");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    CheckProfile(bytes);

    const std::string edited = xdg::WithDefaultApplication(bytes, kType, kDesktopId);
    const std::vector<std::string> listed = xdg::ListedDesktopIds(edited, xdg::kDefaultApplicationsGroup, kType);
    fuzz::Require(!listed.empty() && listed.front() == kDesktopId, "the edit makes the program the default");
    fuzz::Require(UntouchedLines(edited) == UntouchedLines(bytes), "the edit keeps every other line");
    return 0;
}
