/*
 * Gives a path's last component and its canonical form.
 */
#include "files/pathnames.h"

#include <filesystem>
#include <system_error>

std::string files::FileNameOf(const std::string& path)
{
    const std::size_t last = path.rfind('/');
    // A trailing slash leaves an empty name: "a/b/" gives "".
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string files::CanonicalPath(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (!error)
        return resolved.string();
    // When resolving fails, "." and ".." go textually and links stay unresolved.
    return std::filesystem::absolute(path, error).lexically_normal().string();
}
