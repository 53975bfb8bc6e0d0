#include "recentfilelist.h"

#include "files/pathnames.h"
#include "files/profilefile.h"
#include "files/safefile.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr char kSeparator = '/';
constexpr const char* kEllipsis = "/...";
constexpr int kEllipsisLength = 4;

// No path is longer: a longer entry is no file's.
constexpr std::size_t kMaxPathBytes = PATH_MAX;

// The folder part of path without its trailing separator; "/" for a file in
// the root.
std::string FolderOf(const std::string& path)
{
    const std::size_t last = path.rfind(kSeparator);
    if (last == std::string::npos)
        return {};
    return last == 0 ? std::string(1, kSeparator) : path.substr(0, last);
}

// Every byte except UTF-8 continuation bytes starts a character.
int CharactersIn(std::string_view text)
{
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string WithoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == kSeparator)
        folder.pop_back();
    return folder;
}

} // namespace

int afx::DisplayLength(const std::string& text)
{
    return CharactersIn(text);
}

std::string afx::AbbreviatePath(const std::string& path, int maxLength, bool atLeastName)
{
    if (DisplayLength(path) <= maxLength)
        return path;

    const std::string name = files::FileNameOf(path);
    const int nameLength = DisplayLength(name);
    if (maxLength < nameLength)
        return atLeastName ? name : std::string();

    // The head that is always kept: the root and the first folder of an
    // absolute path ("/home"), the first folder of a relative one.
    const std::size_t headEnd = path.find(kSeparator, path.front() == kSeparator ? 1 : 0);
    const std::size_t nameStart = path.size() - name.size();
    if (headEnd == std::string::npos || headEnd + 1 >= nameStart)
        return name;
    const std::string head = path.substr(0, headEnd);
    const int headLength = DisplayLength(head);
    if (headLength + kEllipsisLength + 1 + nameLength > maxLength)
        return name;

    // Drop folders after the head, one at a time, until the rest fits
    // behind "head/...", counting each dropped folder off the rest's length
    // once. The loop ends at "/name" at the latest, which the check above
    // showed to fit.
    const std::string_view whole(path);
    std::size_t tailStart = headEnd;
    int tailLength = CharactersIn(whole.substr(tailStart));
    while (headLength + kEllipsisLength + tailLength > maxLength) {
        const std::size_t next = path.find(kSeparator, tailStart + 1);
        tailLength -= CharactersIn(whole.substr(tailStart, next - tailStart));
        tailStart = next;
    }
    return head + kEllipsis + path.substr(tailStart);
}

std::string afx::RecentFileDisplayName(const std::string& path, const std::string& currentDir, int maxLength)
{
    const bool inCurrentDir = !currentDir.empty() && FolderOf(path) == WithoutTrailingSeparator(currentDir);
    return AbbreviatePath(inCurrentDir ? files::FileNameOf(path) : path, maxLength);
}

std::string afx::RecentFileMenuText(int index, const std::string& displayName)
{
    std::string text = std::string("&").append(std::to_string(index + 1)).append(" ");
    for (const char c : displayName) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

CRecentFileList::CRecentFileList(afx::ProfileKey profile, UINT nStart, std::string section, std::string entryFormat,
                                 int nSize, int nMaxDispLen)
    : m_profile(std::move(profile))
    , m_nStart(nStart)
    , m_strSection(std::move(section))
    , m_strEntryFormat(std::move(entryFormat))
    , m_nMaxDisplayLength(nMaxDispLen)
    , m_arrNames(static_cast<std::size_t>(std::max(nSize, 0)))
{
}

int CRecentFileList::GetCount() const
{
    return static_cast<int>(
        std::count_if(m_arrNames.begin(), m_arrNames.end(), [](const std::string& name) { return !name.empty(); }));
}

const std::string& CRecentFileList::operator[](int nIndex) const
{
    static const std::string none;
    if (nIndex < 0 || nIndex >= GetSize())
        return none;
    return m_arrNames[static_cast<std::size_t>(nIndex)];
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty() || m_arrNames.empty())
        return;
    const std::string canonical = files::CanonicalPath(path);

    // The slot the entry comes from: its old place, or the last one (whose
    // entry falls off).
    auto from = std::find_if(m_arrNames.begin(), m_arrNames.end(), [&](const std::string& name) {
        return !name.empty() && files::CanonicalPath(name) == canonical;
    });
    if (from == m_arrNames.end())
        from = std::prev(m_arrNames.end());
    std::rotate(m_arrNames.begin(), from, std::next(from));
    m_arrNames.front() = canonical;

    std::erase(m_arrRemoved, canonical);
    std::erase(m_arrAdded, canonical);
    m_arrAdded.insert(m_arrAdded.begin(), canonical);
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    if (const std::string& name = m_arrNames[static_cast<std::size_t>(nIndex)]; !name.empty()) {
        std::erase(m_arrAdded, name);
        m_arrRemoved.push_back(name);
    }
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    m_arrNames.emplace_back();
}

std::string CRecentFileList::GetDisplayName(int nIndex, const std::string& currentDir) const
{
    return GetDisplayName(nIndex, currentDir, m_nMaxDisplayLength);
}

std::string CRecentFileList::GetDisplayName(int nIndex, const std::string& currentDir, int maxLength) const
{
    const std::string& path = (*this)[nIndex];
    return path.empty() ? std::string() : afx::RecentFileDisplayName(path, currentDir, maxLength);
}

std::string CRecentFileList::MenuText(int nIndex) const
{
    std::error_code error;
    return MenuText(nIndex, std::filesystem::current_path(error).string());
}

std::string CRecentFileList::MenuText(int nIndex, const std::string& currentDir) const
{
    const std::string name = GetDisplayName(nIndex, currentDir);
    return name.empty() ? std::string() : afx::RecentFileMenuText(nIndex, name);
}

std::string CRecentFileList::EntryName(int nIndex) const
{
    // The entry format names entry n (counted from 1) with "%d".
    const std::string number = std::to_string(nIndex + 1);
    std::string name = m_strEntryFormat;
    const std::size_t placeholder = name.find("%d");
    if (placeholder == std::string::npos)
        return name + number;
    return name.replace(placeholder, 2, number);
}

std::string CRecentFileList::ProfilePath() const
{
    return files::ProfileFilePath(m_profile.organization, m_profile.application);
}

// The entries the profile text holds, in order, gaps closed.
std::vector<std::string> CRecentFileList::StoredNames(const std::string& profileText) const
{
    const std::map<std::string, std::string> stored = files::ProfileGroupValues(profileText, m_strSection);
    std::vector<std::string> names;
    for (int i = 0; i < GetSize(); ++i) {
        const auto entry = stored.find(EntryName(i));
        if (entry != stored.end() && !entry->second.empty() && entry->second.size() <= kMaxPathBytes)
            names.push_back(entry->second);
    }
    return names;
}

// This instance's additions first, then what is stored, each file once and
// none removed here, as many as the list holds.
std::vector<std::string> CRecentFileList::MergedWith(const std::vector<std::string>& stored) const
{
    std::vector<std::string> merged;
    std::vector<std::string> canonical;
    const auto take = [&](const std::string& name) {
        if (merged.size() >= m_arrNames.size() || name.empty() ||
            std::find(m_arrRemoved.begin(), m_arrRemoved.end(), name) != m_arrRemoved.end())
            return;
        std::string key = files::CanonicalPath(name);
        if (std::find(canonical.begin(), canonical.end(), key) != canonical.end())
            return;
        canonical.push_back(std::move(key));
        merged.push_back(name);
    };
    std::for_each(m_arrAdded.begin(), m_arrAdded.end(), take);
    std::for_each(stored.begin(), stored.end(), take);
    merged.resize(m_arrNames.size());
    return merged;
}

// An unreadable profile (missing, not a regular file, too large) gives an
// empty list; the program goes on.
void CRecentFileList::ReadList()
{
    const std::string path = ProfilePath();
    files::RemoveAbandonedTemporaries(path);
    const files::FileReadResult profile = files::ReadRegularFile(path);
    std::vector<std::string> names =
        profile.status == files::FileReadStatus::Read ? StoredNames(profile.bytes) : std::vector<std::string>();
    names.resize(m_arrNames.size());
    m_arrNames = std::move(names);
    m_arrAdded.clear();
    m_arrRemoved.clear();
}

// The list's group is replaced and the rest of the profile kept; a profile
// that cannot be read whole is not replaced, so nothing in it is lost. The
// profile is read, merged and replaced under the update lock, so that two
// instances ending at once each keep the other's entries.
bool CRecentFileList::WriteList()
{
    const std::string path = ProfilePath();
    const files::FileUpdateLock lock(path);
    const files::FileReadResult profile = files::ReadRegularFile(path);
    if (profile.status != files::FileReadStatus::Read && profile.status != files::FileReadStatus::Missing)
        return false;
    // A profile removed meanwhile takes this instance's list as it is.
    const std::vector<std::string> merged =
        profile.status == files::FileReadStatus::Read ? MergedWith(StoredNames(profile.bytes)) : m_arrNames;
    std::map<std::string, std::string> values;
    for (int i = 0; i < GetSize(); ++i)
        if (const std::string& name = merged[static_cast<std::size_t>(i)]; !name.empty())
            values[EntryName(i)] = name;
    if (files::UpdateFileContents(path, files::WithProfileGroup(profile.bytes, m_strSection, values), 0600) ==
        files::FileWriteStatus::Failed)
        return false;
    m_arrNames = merged;
    m_arrAdded.clear();
    m_arrRemoved.clear();
    return true;
}
