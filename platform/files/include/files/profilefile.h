// The application's profile file, in the INI format Qt's QSettings reads
// and writes on Linux ("$XDG_CONFIG_HOME/<organisation>/<application>.conf"):
// groups of "key=value" lines, names escaped with %XX, values escaped and
// quoted as QSettings does, byte strings as @ByteArray(...).
//
// Only what the framework keeps is read or changed: one group's values
// are taken out of the text, or the group is replaced while every other
// line stays as it was.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace files {

// The profile file's path for an organisation and application.
std::string ProfileFilePath(const std::string& organization, const std::string& application);

// Keys and values (as bytes) of one group; empty when the group is absent.
std::map<std::string, std::string> ProfileGroupValues(std::string_view text, const std::string& group);

// The text with group holding exactly values (in the keys' order; no
// group when values is empty), every other group kept.
std::string WithProfileGroup(std::string_view text, const std::string& group,
                             const std::map<std::string, std::string>& values);

// One value as the file holds it, and back.
std::string EscapedProfileValue(const std::string& bytes);
std::string UnescapedProfileValue(std::string_view stored);

} // namespace files
