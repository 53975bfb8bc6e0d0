#include "fileopen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string MessageFor(const std::string& path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return path + "\nThe file was not found.";
    case EACCES:
    case EPERM:
        return path + "\nAccess to the file was denied.";
    case EISDIR:
        return path + "\nThis is a folder, not a file.";
    default:
        return path + "\nThe file could not be opened: " + std::strerror(error) + ".";
    }
}

} // namespace

// Only regular files are opened: a folder opens on this platform but cannot
// be read, and a pipe or device would block or never end.
afx::UniqueFile afx::OpenForReading(const std::string& path, std::string& errorMessage)
{
    std::error_code status;
    const auto type = std::filesystem::status(path, status).type();
    if (status) {
        errorMessage = MessageFor(path, status.value());
        return nullptr;
    }
    if (type != std::filesystem::file_type::regular) {
        errorMessage = type == std::filesystem::file_type::directory
            ? MessageFor(path, EISDIR)
            : path + "\nThis is not a file that can be opened.";
        return nullptr;
    }
    errno = 0;
    UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        errorMessage = MessageFor(path, errno ? errno : EIO);
    return file;
}
