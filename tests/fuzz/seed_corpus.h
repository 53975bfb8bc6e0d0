// The inputs each fuzz target starts from: small, valid examples of every
// kind of input it takes, and the near misses next to them, so that the
// fuzzer reaches the deep paths at once instead of guessing headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

struct Seed {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Wave files: every sample layout the device takes, the header fields it
// refuses, truncated and oversized data, the chunk layouts real tools write
// (other chunks before, between and after, longer and extensible "fmt "
// records, float and coded formats) and broken chunk structures.
std::vector<Seed> WaveFileSeeds();
// Single-instance messages: every request kind, paths with awkward bytes,
// and the longest field allowed.
std::vector<Seed> ShellRequestSeeds();

// Key files: profiles as Qt writes them (quoted, escaped and byte values,
// other groups) and mimeapps.list files with every group the edit meets.
std::vector<Seed> KeyFileSeeds();

// Paths the framework opens: one of each kind of thing that can stand at a
// path (the first byte), with a short wave file as the content.
std::vector<Seed> FileOpenSeeds();

// OpenAL Soft configuration files, a system one and the one ALSOFT_CONF
// names split at a NUL byte: blocks, comments, empty values, CRLF lines and
// a file this layer handed on before.
std::vector<Seed> OpenAlSettingsSeeds();

// The seeds of the target named "wave_file", "shell_request", "key_files",
// "file_open" or "openal_settings"; empty for any other name.
std::vector<Seed> SeedsFor(const std::string& target);

// Writes each seed as a file named after it into folder.
void WriteSeeds(const std::vector<Seed>& seeds, const std::filesystem::path& folder);

} // namespace fuzz
