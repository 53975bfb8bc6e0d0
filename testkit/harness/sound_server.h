// A private PulseAudio server with one null sink: whatever a client plays
// into it can be recorded back from the sink's monitor. Its runtime folder
// (mode 0700) holds its socket and nothing else of the machine is touched.
#pragma once

#include "child_process.h"
#include "temporary_directory.h"

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

class SoundServer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Returns once the server answers `pactl info`; throws with its log if
    // it does not.
    explicit SoundServer(std::string sinkName = "corvale_e2e");
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    const std::string& SinkName() const { return m_sinkName; }
    std::string MonitorName() const { return m_sinkName + ".monitor"; }
    // What a client needs to reach this server and no other: PULSE_SERVER
    // (which OpenAL Soft's PulseAudio backend follows as well),
    // PULSE_RUNTIME_PATH and XDG_RUNTIME_DIR.
    Environment ClientEnvironment() const;

private:
    std::filesystem::path Socket() const;

    std::string m_sinkName;
    testsupport::TemporaryDirectory m_runtime;
    std::unique_ptr<ChildProcess> m_process;
};

// An environment in which no sound server can be reached: PulseAudio's
// address points nowhere and OpenAL Soft may use no other backend.
Environment NoSoundServerEnvironment();

} // namespace e2e
