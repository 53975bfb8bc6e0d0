#include "files/safefile.h"

#include "files/uniquefd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

using files::UniqueFd;

// A temporary is named after its file: "<file>.XXXXXX", six letters or
// digits chosen by mkostemp.
constexpr std::size_t kTemporarySuffixLength = 7;

bool IsTemporaryOf(const std::string& name, const std::string& fileName)
{
    if (name.size() != fileName.size() + kTemporarySuffixLength || !name.starts_with(fileName) ||
        name[fileName.size()] != '.')
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(fileName.size()) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether the name still names the file open on fd.
bool NamesOpenFile(const std::string& name, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && SameFile(named, open);
}

// A new temporary beside target, locked (flock) by this process until it is
// renamed or removed: a start sweeping up what killed saves left takes only
// temporaries nobody holds. Taking the lock may lose to such a sweep that
// opened the file a moment before; the file is then gone and another is
// made.
UniqueFd LockedTemporary(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        temporary = target + ".XXXXXX";
        UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
        if (!fd)
            return {};
        int locked;
        do
            locked = ::flock(fd.get(), LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked == 0 && NamesOpenFile(temporary, fd.get()))
            return fd;
        if (locked != 0)
            ::unlink(temporary.c_str());
    }
    return {};
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a path names after following symbolic links.
std::string ResolvedTarget(const std::string& path)
{
    std::error_code error;
    std::filesystem::path target = path;
    for (int hop = 0; hop < 40 && std::filesystem::is_symlink(target, error); ++hop) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file a replacement of path writes: the target of a symbolic link, so
// that a link (a dotfile manager's, say) survives, as long as the target's
// folder exists; a link that leads into no folder is replaced by the file
// itself, at its own path. No folder is ever made through a link.
std::string WriteTarget(const std::string& path)
{
    const std::string target = ResolvedTarget(path);
    return target == path || IsFolder(FolderOf(target)) ? target : path;
}

// Makes the rename itself durable.
void SyncFolder(const std::string& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

bool HoldsBytes(const std::string& path, std::string_view bytes)
{
    const files::FileReadResult current = files::ReadRegularFile(path, bytes.size());
    return current.status == files::FileReadStatus::Read && current.bytes == bytes;
}

} // namespace

files::FileReadResult files::ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    FileReadResult result;
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        result.status = errno == ENOENT  ? FileReadStatus::Missing
                        : errno == ENXIO ? FileReadStatus::NotRegular
                                         : FileReadStatus::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return result;
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegular;
        return result;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // Read to the end rather than trusting the size: the file may grow or
    // shrink while it is read, and the limit still holds.
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return result;
        if (got == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.status = FileReadStatus::TooLarge;
            return result;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    result.status = FileReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}

std::string files::RegularFileText(const std::string& path)
{
    FileReadResult read = ReadRegularFile(path);
    return read.status == FileReadStatus::Read ? std::move(read.bytes) : std::string();
}

bool files::IsRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool files::ReplaceFileContents(const std::string& path, std::string_view bytes, unsigned newFileMode)
{
    const std::string target = WriteTarget(path);
    const std::string folder = FolderOf(target);

    mode_t mode = static_cast<mode_t>(newFileMode);
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        if (!S_ISREG(existing.st_mode))
            return false;
        mode = existing.st_mode & 07777;
    }

    std::string temporary;
    UniqueFd fd = LockedTemporary(target, temporary);
    if (!fd)
        return false;
    // The temporary stays open, and so locked, until it is renamed: after
    // fsync every byte is on the disk, and closing can lose none.
    struct stat written {};
    const bool complete = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
                          ::fstat(fd.get(), &written) == 0 && static_cast<std::size_t>(written.st_size) == bytes.size();
    if (!complete || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    fd = UniqueFd();
    SyncFolder(folder);
    return true;
}

files::FileWriteStatus files::UpdateFileContents(const std::string& path, std::string_view bytes, unsigned newFileMode)
{
    if (HoldsBytes(path, bytes))
        return FileWriteStatus::Unchanged;
    std::error_code error;
    std::filesystem::create_directories(FolderOf(path), error);
    return ReplaceFileContents(path, bytes, newFileMode) ? FileWriteStatus::Written : FileWriteStatus::Failed;
}

int files::RemoveAbandonedTemporaries(const std::string& path)
{
    const std::string target = WriteTarget(path);
    const std::string fileName = std::filesystem::path(target).filename().string();
    const std::filesystem::path folder = FolderOf(target);
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().string();
        if (!IsTemporaryOf(entry->path().filename().string(), fileName))
            continue;
        const UniqueFd fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info {};
        if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        // A save in progress holds its temporary's lock; one whose writer
        // was killed holds none.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !NamesOpenFile(name, fd.get()))
            continue;
        if (::unlink(name.c_str()) == 0)
            ++removed;
    }
    return removed;
}

files::FileUpdateLock::FileUpdateLock(const std::string& path, int waitMs)
{
    // The folder is locked, so it has to be there first: made as
    // UpdateFileContents would make it, never through a link.
    std::error_code error;
    std::filesystem::create_directories(FolderOf(path), error);
    m_fd = UniqueFd(::open(FolderOf(WriteTarget(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    constexpr auto kRetry = std::chrono::milliseconds(5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (m_fd && ::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            m_fd = UniqueFd();
            break;
        }
        std::this_thread::sleep_for(kRetry);
    }
}
