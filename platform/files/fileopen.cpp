#include "files/fileopen.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string MessageFor(const std::string& path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return path + "\nThe file was not found.";
    case EACCES:
    case EPERM: return path + "\nAccess to the file was denied.";
    case EISDIR: return path + "\nThis is a folder, not a file.";
    case ENXIO: // a socket, or a device with nothing behind it
        return path + "\nThis is not a file that can be opened.";
    default: return path + "\nThe file could not be opened: " + std::strerror(error) + ".";
    }
}

} // namespace

// The file is opened once and what was opened is what is looked at: a name
// swapped for a pipe after any check would block an open that waits for a
// writer, so the open itself never waits, and anything but a regular file
// (a folder, a pipe, a device, a socket) is let go of unread.
files::UniqueFd files::OpenRegularFile(const std::string& path, std::string& errorMessage)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        errorMessage = MessageFor(path, errno);
        return fd;
    }
    struct stat file {};
    if (::fstat(fd.get(), &file) != 0) {
        errorMessage = MessageFor(path, errno);
        return {};
    }
    if (!S_ISREG(file.st_mode)) {
        errorMessage = MessageFor(path, S_ISDIR(file.st_mode) ? EISDIR : ENXIO);
        return {};
    }
    // Reads from here on may wait for the disk as usual.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

files::UniqueFile files::OpenForReading(const std::string& path, std::string& errorMessage)
{
    UniqueFd fd = OpenRegularFile(path, errorMessage);
    if (!fd)
        return nullptr;
    UniqueFile file(::fdopen(fd.get(), "rb"));
    if (!file) {
        errorMessage = MessageFor(path, errno ? errno : EIO);
        return nullptr;
    }
    fd.release();
    return file;
}
