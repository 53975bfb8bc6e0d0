// Reading a whole file as text, for logs and captured output, and a field
// out of a tool's output.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace e2e {

// The file's contents, or an empty string if it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

// What follows the first `label` in text, up to the next white space
// ("Corked: " in "Corked: no\n" gives "no"); empty when label is not there.
std::string FieldAfter(std::string_view text, std::string_view label);

} // namespace e2e
