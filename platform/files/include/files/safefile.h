// Reading and replacing the small files the framework keeps for the user
// (settings, desktop registration): a read that never blocks and takes only
// regular files, and a replacement that leaves the old file exactly as it
// was unless every byte of the new one reached the disk.
#pragma once

#include "files/uniquefd.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

enum class FileReadStatus {
    Read,
    Missing,    // no such file (or a dangling link)
    NotRegular, // a folder, FIFO, socket or device: never opened for reading
    TooLarge,   // larger than the caller's limit: left unread
    Failed,     // permission or input/output error
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;
};

// The largest settings or desktop file the framework reads.
constexpr std::size_t kMaxSettingsFileBytes = 4 * 1024 * 1024;

// Reads a whole regular file: opened once without blocking, checked on that
// descriptor, read from it.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxSettingsFileBytes);

// ReadRegularFile's bytes, or empty when the file could not be read.
std::string RegularFileText(const std::string& path);

// Whether path names a regular file (following links).
bool IsRegularFile(const std::string& path);

enum class FileWriteStatus { Unchanged, Written, Failed };

// Replaces the file's contents with bytes: a temporary in the same folder
// ("<file>.XXXXXX", locked by this process while it is written), every write
// checked, synced and its size compared, then renamed over the file. A
// symbolic link is kept and its target replaced, unless the target's folder
// does not exist: then the link itself is replaced by the file. An existing
// file keeps its permission bits, a new one gets newFileMode. On failure the
// old file is untouched and no temporary is left.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, unsigned newFileMode = 0644);

// ReplaceFileContents, unless the file already holds exactly bytes (then
// nothing is written or synced). Makes the folders on the way to path, never
// those on the way to a link's target.
FileWriteStatus UpdateFileContents(const std::string& path, std::string_view bytes, unsigned newFileMode = 0644);

// Removes the temporaries ReplaceFileContents left beside the file when the
// process writing them was killed: those of this user that no live writer
// holds locked. Another process's save in progress is never touched. The
// number removed.
int RemoveAbandonedTemporaries(const std::string& path);

// Held by processes that read, merge and replace one file, in turn: a lock
// (flock) on the folder the file is written in, made first when it is not
// there (as UpdateFileContents makes it). It waits waitMs at most for
// another holder (one that is stopped never hangs this one); Held() is then
// false and the caller goes on without it.
class FileUpdateLock {
public:
    explicit FileUpdateLock(const std::string& path, int waitMs = 2000);
    bool Held() const { return static_cast<bool>(m_fd); }

private:
    UniqueFd m_fd;
};

} // namespace files
