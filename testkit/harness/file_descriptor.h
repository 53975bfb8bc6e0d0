// Owned file descriptors (files::UniqueFd), a pipe of two, and reading a
// line with a time limit.
#pragma once

#include "files/uniquefd.h"

#include <filesystem>
#include <string>

namespace e2e {

using files::UniqueFd;

// Both ends are close-on-exec; a child keeps an end only by being handed it.
struct Pipe {
    Pipe();
    UniqueFd read;
    UniqueFd write;
};

// Opens `path` for writing, truncated, close-on-exec.
UniqueFd OpenForWriting(const std::filesystem::path& path);

// Reads up to one line from `fd`, waiting at most `timeoutMs` in all. Gives
// what was read before a newline, end of file or the time limit; `complete`
// tells whether the newline came.
std::string ReadLine(int fd, int timeoutMs, bool& complete);

} // namespace e2e
