#include "files/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Closes a descriptor once, on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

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

// The file a path names after following symbolic links, so that a link
// (a dotfile manager's, say) survives the replacement of its target.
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

// Makes the rename itself durable.
void SyncFolder(const std::string& folder)
{
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        ::fsync(fd.Get());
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
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        result.status = errno == ENOENT  ? FileReadStatus::Missing
                        : errno == ENXIO ? FileReadStatus::NotRegular
                                         : FileReadStatus::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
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
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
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
    const std::string target = ResolvedTarget(path);
    const std::string folder = FolderOf(target);

    mode_t mode = static_cast<mode_t>(newFileMode);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return false;
        mode = existing.st_mode & 07777;
    }

    std::string temporary = target + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return false;
    struct stat written {};
    const bool complete = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0 &&
                          ::fstat(fd.Get(), &written) == 0 && static_cast<std::size_t>(written.st_size) == bytes.size();
    if (!fd.Close() || !complete || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

files::FileWriteStatus files::UpdateFileContents(const std::string& path, std::string_view bytes, unsigned newFileMode)
{
    if (HoldsBytes(path, bytes))
        return FileWriteStatus::Unchanged;
    std::error_code error;
    std::filesystem::create_directories(FolderOf(ResolvedTarget(path)), error);
    return ReplaceFileContents(path, bytes, newFileMode) ? FileWriteStatus::Written : FileWriteStatus::Failed;
}
