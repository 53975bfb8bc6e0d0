// Where the end-to-end tests find what the build made, and where each test
// keeps what must outlive it (logs, recordings, screenshots): the tests
// themselves run in a scratch folder that is removed afterwards.
#pragma once

#include <filesystem>

namespace e2e {

// The program as the build made it.
std::filesystem::path ProgramPath();
// The folder of demo wave files the build writes.
std::filesystem::path DemoSoundsDirectory();
// A fresh, empty folder for the running GoogleTest test, under the build
// folder: artifacts/<Suite>.<Test>.
std::filesystem::path ArtifactDirectory();

} // namespace e2e
