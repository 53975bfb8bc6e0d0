// Path names as documents know them: a document is known by the canonical
// form of its path, so that two names of one file open it once, and is
// titled by the path's last component.
#pragma once

#include <string>

namespace files {

// The last component of a path ("/a/b/name.wav" gives "name.wav").
std::string FileNameOf(const std::string& path);

// The canonical absolute form of path: symbolic links and "." / ".."
// resolved where the file exists, cleaned otherwise.
std::string CanonicalPath(const std::string& path);

} // namespace files
