// Reading one of OpenAL Soft's configuration files before the program's main
// runs, the way the program reads every other file: only a regular file,
// opened without blocking (a pipe or device never stalls the start), and
// at most kMaxConfigurationBytes of it. Whatever else stands at the path,
// or a file that cannot be opened or read, gives OpenAL Soft nothing
// either: it is skipped.
#pragma once

#include <cstddef>
#include <string>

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

} // namespace dsound
