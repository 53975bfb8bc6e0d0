// A private folder for a benchmark's files, removed with everything in it
// when its owner goes away.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

class ScratchDirectory {
public:
    // Makes `parent`/`prefix`.XXXXXX.
    explicit ScratchDirectory(const std::string& prefix,
                              const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace bench
