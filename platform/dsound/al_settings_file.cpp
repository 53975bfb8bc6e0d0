#include "al_settings_file.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dsound {

namespace {

constexpr std::string_view kPrefix = "openal-settings-";

// The process named in a settings file's name, "<prefix><pid>-XXXXXX";
// 0 for any other name.
pid_t OwnerOf(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return 0;
    name.remove_prefix(kPrefix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0)
        return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    return error == std::errc() && end == name.data() + dash && pid > 0 ? pid : 0;
}

bool IsGone(pid_t pid)
{
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes `name` in `folder` when it is a regular file of this user that
// nobody holds locked (not through a link: it is opened where it stands).
void RemoveIfLeft(int folder, const char* name)
{
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
    close(fd);
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

void RemoveLeftSettingsFiles(const std::string& folder)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        const pid_t owner = OwnerOf(entry->d_name);
        if (owner != 0 && IsGone(owner))
            RemoveIfLeft(dirfd(listing), entry->d_name);
    }
    closedir(listing);
}

std::unique_ptr<HandedSettingsFile> HandedSettingsFile::Write(const std::string& folder, const std::string& text)
{
    RemoveLeftSettingsFiles(folder);
    std::string path = folder + "/" + std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Locked before anything is written: a start that finds it while this
    // process lives leaves it alone.
    auto file = std::make_unique<HandedSettingsFile>(std::move(path), fd);
    if (flock(fd, LOCK_EX) != 0 || !WriteAll(fd, text))
        return nullptr;
    return file;
}

HandedSettingsFile::HandedSettingsFile(std::string path, int lockedFd) : m_path(std::move(path)), m_fd(lockedFd) {}

HandedSettingsFile::~HandedSettingsFile()
{
    unlink(m_path.c_str());
    close(m_fd);
}

} // namespace dsound
