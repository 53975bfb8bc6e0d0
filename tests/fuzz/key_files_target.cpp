// Bytes as one of the key files the framework reads and edits for the user:
// the profile (Corvale.conf) and mimeapps.list. Reading takes any bytes
// without fault; a value stored and read back is the same bytes; the
// registration's edit of mimeapps.list puts the program first for the type
// and leaves every other line as it was.
#include "fuzz_target.h"

#include "files/profilefile.h"
#include "files/textlines.h"
#include "xdg/mimeappslist.h"

#include <string>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    fuzz::Require(files::UnescapedProfileValue(files::EscapedProfileValue(bytes)) == bytes,
                  "a value stored in the profile reads back as the same bytes");
    const std::map<std::string, std::string> values = files::ProfileGroupValues(bytes, kGroup);
    const std::string rewritten = files::WithProfileGroup(bytes, kGroup, values);
    fuzz::Require(files::ProfileGroupValues(rewritten, kGroup) == values,
                  "the list written back reads as the list read");

    const std::string edited = xdg::WithDefaultApplication(bytes, kType, kDesktopId);
    const std::vector<std::string> listed = xdg::ListedDesktopIds(edited, xdg::kDefaultApplicationsGroup, kType);
    fuzz::Require(!listed.empty() && listed.front() == kDesktopId, "the edit makes the program the default");
    fuzz::Require(UntouchedLines(edited) == UntouchedLines(bytes), "the edit keeps every other line");
    return 0;
}
