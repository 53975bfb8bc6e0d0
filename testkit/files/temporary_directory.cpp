/*
 * Makes a uniquely named folder when constructed and deletes it with its contents when destroyed,
 * so the folder lives as long as the object.
 */
#include "testkit/files/temporary_directory.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace testkit {

TemporaryDirectory::TemporaryDirectory(const std::string& prefix, const std::filesystem::path& parent)
{
    const std::string pattern = (parent / (prefix + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the final name over the X's, so it needs a writable, NUL-terminated copy.
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    m_path = name.data();
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testkit
