// Where the harness finds what the build made: the program and the demo
// sounds.
#pragma once

#include <filesystem>

namespace e2e {

// The program as the build made it.
std::filesystem::path ProgramPath();
// The folder of demo wave files the build writes.
std::filesystem::path DemoSoundsDirectory();

} // namespace e2e
