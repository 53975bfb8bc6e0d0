#include "tests/e2e/artifacts.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace e2e {

namespace {

// Test names of parameterised tests hold '/', which must not nest folders.
std::string FolderName(std::string name)
{
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == ' '; }, '_');
    return name;
}

} // namespace

std::filesystem::path ArtifactDirectory()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-tests";
    // The same test run against another sound server keeps its own folder,
    // so that both runs can go side by side.
    if (const char* server = std::getenv("CORVALE_E2E_SOUND_SERVER"); server && *server)
        name += std::string(".") + server;
    const auto directory = std::filesystem::path(CORVALE_E2E_ARTIFACTS) / FolderName(name);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

} // namespace e2e
