// A folder of its own for the files one test writes, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace soundtest {

// Names a folder under the test temp directory after the running test, empties it on construction
// and deletes it on destruction. It must be built inside a running test, since current_test_info
// returns null elsewhere.
class ScratchDir {
public:
    ScratchDir()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        // Parameterized test names contain slashes, which would turn into nested folders: A/B.C/D
        // becomes A_B.C_D.
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::path(::testing::TempDir()) / ("corvale-sound-" + name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path operator/(const std::string& file) const { return m_path / file; }

private:
    std::filesystem::path m_path;
};

} // namespace soundtest
