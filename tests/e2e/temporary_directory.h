// A private folder (mode 0700) that is removed with everything in it when
// its owner goes away.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

class TemporaryDirectory {
public:
    // Makes `parent`/`prefix`.XXXXXX.
    explicit TemporaryDirectory(const std::string& prefix,
                                const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace e2e
