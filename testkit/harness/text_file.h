// Reading a whole file as text, for logs and captured output.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// The file's contents, or an empty string if it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

} // namespace e2e
