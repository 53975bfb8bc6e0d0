/*
 * Reads files whole in binary mode, so that bytes arrive unchanged, and cuts single values out of
 * text.
 */
#include "testkit/harness/text_file.h"

#include <fstream>
#include <iterator>

namespace e2e {

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string FieldAfter(std::string_view text, std::string_view label)
{
    const std::size_t at = text.find(label);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = text.substr(at + label.size());
    // With no white space after the value, npos makes substr take everything to the end.
    return std::string(rest.substr(0, rest.find_first_of(" \t\r\n")));
}

} // namespace e2e
