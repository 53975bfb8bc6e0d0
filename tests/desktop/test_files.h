// The files of a test: a fresh folder of its own in the test's scratch
// folder, and short playable tones written into it.
#pragma once

#include <filesystem>
#include <string>

namespace desktoptest {

// A fresh, empty folder named after the running test.
std::filesystem::path TestFolder();

// A playable wave file at path (folders made as needed); path is returned.
std::filesystem::path WriteTone(const std::filesystem::path& path);

// A file's bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Writes bytes to path, making the folders on the way.
void WriteText(const std::filesystem::path& path, const std::string& bytes);

} // namespace desktoptest
