#include "al_config_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dsound {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

ConfigurationFile ReadConfigurationFile(const std::string& path)
{
    ConfigurationFile file;
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (fd.Get() < 0 || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return file;
    if (static_cast<unsigned long long>(info.st_size) > kMaxConfigurationBytes) {
        file.state = ConfigurationFile::State::TooLarge;
        return file;
    }
    // Read to the end rather than trusting the size: the file may grow
    // while it is read, and the bound still holds.
    char chunk[16384];
    for (;;) {
        const ssize_t got = read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            file.text.clear();
            return file;
        }
        if (got == 0)
            break;
        if (file.text.size() + static_cast<std::size_t>(got) > kMaxConfigurationBytes) {
            file.text.clear();
            file.state = ConfigurationFile::State::TooLarge;
            return file;
        }
        file.text.append(chunk, static_cast<std::size_t>(got));
    }
    file.state = ConfigurationFile::State::Read;
    return file;
}

} // namespace dsound
