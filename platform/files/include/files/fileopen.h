// Opening a file the framework reads, with the framework's own message for
// one that cannot be read (not found, access denied, not a file). The path
// is opened once, without waiting, and only a regular file is kept: a pipe
// or device put in its place is refused, never read or waited on.
#pragma once

#include "files/uniquefd.h"

#include <cstdio>
#include <memory>
#include <string>

namespace files {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The regular file at path, open for reading; nothing, with the message to
// show in errorMessage, for anything else.
UniqueFd OpenRegularFile(const std::string& path, std::string& errorMessage);
// The same as a stream.
UniqueFile OpenForReading(const std::string& path, std::string& errorMessage);

} // namespace files
