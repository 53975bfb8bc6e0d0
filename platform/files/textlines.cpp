/*
 * Splits text into lines and trims blanks without copying: the results are views, valid only while
 * the caller's text lives.
 */
#include "files/textlines.h"

std::vector<std::string_view> files::TextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    // A final newline adds no empty line: "a\n" gives one line, "a\n\n" two.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view files::TrimmedText(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}
