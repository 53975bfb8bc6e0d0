/*
 * Loads a configuration file into memory within a size bound, and separately turns configuration
 * text into a map of keys and values. The two steps don't call each other: a caller looks at the
 * state ReadConfigurationFile returns, then hands the text on. The parser goes line by line,
 * carrying the current section until the next header and naming each key through QualifiedKey.
 */
#include "al_config_file.h"

#include <cerrno>
#include <sstream>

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

constexpr std::string_view kGeneral = "general";

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // For " ab " first is 1 and the last match 2, so 2 characters are kept.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string_view Unquoted(std::string_view value)
{
    // A lone quote is both front and back; the size test keeps it as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string QualifiedKey(std::string_view section, std::string_view key)
{
    if (section.empty() || section == kGeneral)
        return std::string(key);
    return std::string(section) + "/" + std::string(key);
}

std::map<std::string, std::string> ConfigurationValues(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    while (std::getline(lines, line)) {
        std::string_view content = line;
        // Without a '#', find gives npos and substr keeps the whole line.
        content = Trimmed(content.substr(0, content.find('#')));
        if (content.empty())
            continue;
        if (content.front() == '[') {
            const auto end = content.find(']');
            // For "[pulse]" end is 6, so 5 characters are taken; without a closing bracket the
            // rest of the line is the name.
            section = std::string(Trimmed(content.substr(1, end == std::string_view::npos ? end : end - 1)));
            continue;
        }
        const auto equals = content.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(content.substr(0, equals));
        if (!key.empty())
            values[QualifiedKey(section, key)] = std::string(Unquoted(Trimmed(content.substr(equals + 1))));
    }
    return values;
}

ConfigurationFile ReadConfigurationFile(const std::string& path)
{
    ConfigurationFile file;
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read.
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
            // The state is still Skipped here, and no partial text is returned.
            file.text.clear();
            return file;
        }
        if (got == 0)
            break;
        // Tested before appending, so text never exceeds the bound; a file of exactly that size is
        // accepted.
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
