/*
 * Builds regular expressions that match a text literally: the title "a.b" becomes "^a\.b$", where
 * the backslash keeps the dot from matching other characters.
 */
#include "testkit/harness/window_titles.h"

namespace e2e {

std::string EscapedForPattern(const std::string& text)
{
    static const std::string kSpecial = R"(\^$.|?*+()[]{})";
    std::string pattern;
    for (char c : text) {
        if (kSpecial.find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string ExactTitle(const std::string& title)
{
    std::string pattern = "^";
    pattern += EscapedForPattern(title);
    pattern += '$';
    return pattern;
}

} // namespace e2e
