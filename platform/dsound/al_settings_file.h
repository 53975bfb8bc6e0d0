// The private file through which this layer hands its settings to OpenAL
// Soft: "openal-settings-<pid>-XXXXXX", mode 0600, in the user's runtime
// folder, removed once OpenAL Soft has read it or the process ends. The
// process holds a lock on it for as long as the file exists, so that a
// file left by a process killed before it could remove its own is told
// from one still in use: the next start removes the ones whose process is
// gone and whose lock nobody holds, and only files of its own user.
#pragma once

#include <memory>
#include <string>

namespace dsound {

class HandedSettingsFile {
public:
    // A new file in `folder` holding `text`; null when it cannot be
    // written. What killed processes left there is removed first.
    static std::unique_ptr<HandedSettingsFile> Write(const std::string& folder, const std::string& text);

    HandedSettingsFile(std::string path, int lockedFd);
    // Removes the file.
    ~HandedSettingsFile();
    HandedSettingsFile(const HandedSettingsFile&) = delete;
    HandedSettingsFile& operator=(const HandedSettingsFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd;
};

// Removes from `folder` the settings files that this user's processes that
// are gone left behind.
void RemoveLeftSettingsFiles(const std::string& folder);

} // namespace dsound
