// Files in the test's scratch folder, which is also the working folder of
// the program under test (run-isolated.sh makes it; the test temporary
// folder stands in when a test runs on its own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

std::string ScratchPath(const std::string& name);
// A mono 16-bit 44.1 kHz sine tone; returns its path.
std::string WriteScratchTone(const std::string& name, double frequency, double seconds);
// Any bytes; returns the file's path.
std::string WriteScratchFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

} // namespace testsupport
