// The files of a test: a fresh folder of its own in the test's scratch
// folder, and short playable tones written into it.
#pragma once

#include <filesystem>

namespace desktoptest {

// A fresh, empty folder named after the running test.
std::filesystem::path TestFolder();

// A playable wave file at path (folders made as needed); path is returned.
std::filesystem::path WriteTone(const std::filesystem::path& path);

} // namespace desktoptest
