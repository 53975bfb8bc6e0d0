// A private folder (mode 0700) for the files of one test, benchmark or tool
// run, removed with everything in it when its owner goes away.
#pragma once

#include <filesystem>
#include <string>

namespace testkit {

class TemporaryDirectory {
public:
    // Makes `parent`/`prefix`.XXXXXX.
    explicit TemporaryDirectory(const std::string& prefix,
                                const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of `name` inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace testkit
