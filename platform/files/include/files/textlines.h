// Line-oriented reading of the small key files the framework keeps
// (mimeapps.list, desktop entries, the profile): a text's lines without
// their newlines, and a piece of text without the blanks around it.
#pragma once

#include <string_view>
#include <vector>

namespace files {

std::vector<std::string_view> TextLines(std::string_view text);
// Without spaces, tabs and carriage returns at either end.
std::string_view TrimmedText(std::string_view text);

} // namespace files
