// Window titles as xdotool matches them: regular expressions.
#pragma once

#include <string>

namespace e2e {

// `text` with every character that means something in a regular
// expression escaped: a pattern matching `text` itself.
std::string EscapedForPattern(const std::string& text);
// A pattern matching exactly `title`.
std::string ExactTitle(const std::string& title);

} // namespace e2e
