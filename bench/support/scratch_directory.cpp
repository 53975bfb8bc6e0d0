/*
 * Creates a uniquely named folder and removes its whole tree on destruction.
 */
#include "scratch_directory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace bench {

ScratchDirectory::ScratchDirectory(const std::string& prefix, const std::filesystem::path& parent)
{
    std::string pattern = (parent / (prefix + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder like " + pattern);
    m_path = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    // Receives a failed removal as a code, since an exception leaving a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace bench
