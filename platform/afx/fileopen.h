// Opening a document's file for reading, with the framework's own message
// for a file that cannot be read (not found, access denied, not a file).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace afx {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The open file, or null with the message to show in errorMessage.
UniqueFile OpenForReading(const std::string& path, std::string& errorMessage);

} // namespace afx
