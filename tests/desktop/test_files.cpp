/*
 * Gives tests a disk area of their own, rebuilt on request, and moves whole files in binary mode
 * so that the bytes stay as they are on every platform.
 */
#include "tests/desktop/test_files.h"

#include "testkit/sound/wavefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace desktoptest {

namespace fs = std::filesystem;

fs::path TestFolder()
{
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterized tests have slashes in their names, which would otherwise make nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path folder = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / name;
    // A second call in the same test also deletes what was written since the first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

fs::path WriteTone(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    testkit::WriteWave(path, {}, testkit::SineSamples16(440.0, 0.1, 44100));
    return path;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace desktoptest
