// Records what a private sound server's null sink plays (its monitor) into
// a wave file, in the sink's own format, until stopped.
#pragma once

#include "testkit/files/temporary_directory.h"
#include "testkit/harness/child_process.h"
#include "testkit/harness/sound_server.h"
#include "testkit/harness/wave_recording.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace e2e {

class Recorder {
public:
    // Starts recording into `wavePath` and returns once sound is flowing
    // into the file, so that nothing played after this is missed.
    Recorder(const SoundServer& server, std::filesystem::path wavePath);
    // The same for the monitor `source` of another sink of the server.
    Recorder(const SoundServer& server, std::filesystem::path wavePath, const std::string& source);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Where the recording is now, in seconds from its start, by the clock:
    // to find in the recording the moment something was done.
    double Elapsed() const;
    // What is in the file so far, while the recording goes on.
    Recording SoFar() const;
    // Ends the recording and reads it back.
    Recording Stop();

private:
    std::filesystem::path m_path;
    testkit::TemporaryDirectory m_logDirectory;
    std::unique_ptr<ChildProcess> m_process;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace e2e
