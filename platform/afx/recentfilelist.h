// The recent-file list: the last few documents opened, newest first, kept in
// the application's profile and shown as numbered File menu entries.
//
// The list lives in the profile file QSettings(organisation, application)
// would use, under one group (the section, "Recent File List") with one
// value per entry, named by the entry format with its number ("File%d"
// gives "File1" .. "File4"). The file is read without blocking and only
// when it is a regular file, and replaced safely: a write that cannot
// complete leaves it as it was and the list stays in memory. Instances
// that share the profile merge: storing the list keeps the entries another
// instance stored meanwhile, behind the ones this one opened since.
// Display names follow the framework's shortening rule adapted to POSIX
// paths; that rule is a set of free functions so it can be used and checked
// on its own.
#pragma once

#include "wintypes/wintypes.h"

#include <string>
#include <vector>

namespace afx {

// Where a program's profile is kept: QSettings(organization, application).
struct ProfileKey {
    std::string organization;
    std::string application;
};

// The display length the framework shortens recent-file names to.
constexpr int kRecentFileDisplayLength = 30;

// Length of UTF-8 text in characters, as the user sees it in a menu.
int DisplayLength(const std::string& text);

// Shortens an absolute path to at most maxLength characters: the root and
// the first folder are kept and the middle folders replaced by "...", as in
// "/home/.../samples/drum.wav". When even that does not fit, the file name
// alone is given (or nothing, when atLeastName is false and the name itself
// is too long); the name is never cut.
std::string AbbreviatePath(const std::string& path, int maxLength, bool atLeastName = true);

// What the File menu shows for path: the name alone when the file is in
// currentDir, else the path shortened to maxLength.
std::string RecentFileDisplayName(const std::string& path, const std::string& currentDir,
                                  int maxLength = kRecentFileDisplayLength);

// "&1 name" for index 0: the entry number as its mnemonic, with each '&' of
// the name doubled so it shows as itself.
std::string RecentFileMenuText(int index, const std::string& displayName);

} // namespace afx

class CRecentFileList {
public:
    // nStart is the command id of the first entry (ID_FILE_MRU_FILE1).
    CRecentFileList(afx::ProfileKey profile, UINT nStart, std::string section, std::string entryFormat, int nSize,
                    int nMaxDispLen = afx::kRecentFileDisplayLength);

    // Number of entries the list can hold.
    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    // Number of entries in use; they are always the first ones.
    int GetCount() const;
    // The full path of an entry, empty for an unused one.
    const std::string& operator[](int nIndex) const;
    UINT GetFirstCommandId() const { return m_nStart; }

    // Puts path at the top; an entry naming the same file (compared by
    // canonical path) moves there instead of appearing twice, and the oldest
    // falls off a full list.
    void Add(const std::string& path);
    // Removes an entry; the ones below move up. Out-of-range indices are
    // ignored.
    void Remove(int nIndex);

    // The name shown for an entry (see afx::RecentFileDisplayName); empty
    // for an unused entry.
    std::string GetDisplayName(int nIndex, const std::string& currentDir) const;
    std::string GetDisplayName(int nIndex, const std::string& currentDir, int maxLength) const;
    // The menu text of an entry, shortened against the process's current
    // folder or the one given.
    std::string MenuText(int nIndex) const;
    std::string MenuText(int nIndex, const std::string& currentDir) const;

    // Replaces the entries with those stored in the profile, after
    // removing what saves killed midway left beside it.
    void ReadList();
    // Stores the entries in the profile: those added since the list was
    // read or stored first, then the ones the profile holds now (another
    // instance's included) except those removed here; the list becomes
    // what was stored. False when the profile could not be written (it is
    // then unchanged, and so is the list).
    bool WriteList();

private:
    std::string EntryName(int nIndex) const;
    std::string ProfilePath() const;
    std::vector<std::string> StoredNames(const std::string& profileText) const;
    std::vector<std::string> MergedWith(const std::vector<std::string>& stored) const;

    afx::ProfileKey m_profile;
    UINT m_nStart;
    std::string m_strSection;
    std::string m_strEntryFormat;
    int m_nMaxDisplayLength;
    std::vector<std::string> m_arrNames;
    // Since the list was last read or stored: entries added (newest first)
    // and removed.
    std::vector<std::string> m_arrAdded;
    std::vector<std::string> m_arrRemoved;
};
