// Reading one of OpenAL Soft's configuration files before the program's main
// runs, the way the program reads every other file: only a regular file,
// opened without blocking (a pipe or device never stalls the start), and
// at most kMaxConfigurationBytes of it. Whatever else stands at the path,
// or a file that cannot be opened or read, gives OpenAL Soft nothing
// either: it is skipped.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace dsound {

// Far above any configuration a person writes; /dev/zero-sized files are
// refused before they cost memory.
constexpr std::size_t kMaxConfigurationBytes = std::size_t{1} << 20;

struct ConfigurationFile {
    enum class State {
        Read,     // text holds the whole file
        Skipped,  // nothing there, not a regular file, or unreadable
        TooLarge, // a regular file beyond the bound: its keys are unknown
    };
    State state = State::Skipped;
    std::string text;
};

ConfigurationFile ReadConfigurationFile(const std::string& path);

// The keys a configuration text sets and their values, as OpenAL Soft reads
// them: "block/key", or the key alone in the general block; a value in
// double quotes loses them; of a key set twice the later line counts.
std::map<std::string, std::string> ConfigurationValues(const std::string& text);

// A key as ConfigurationValues names it.
std::string QualifiedKey(std::string_view section, std::string_view key);

} // namespace dsound
