// A private PulseAudio server with one null sink: whatever a client plays
// into it can be recorded back from the sink's monitor. Its runtime folder
// (mode 0700) holds its socket and nothing else of the machine is touched.
//
// The server is PulseAudio itself, or PipeWire with its PulseAudio server
// (a private session bus, pipewire, wireplumber with no hardware
// monitors, pipewire-pulse) when
// the test's environment has CORVALE_E2E_SOUND_SERVER=pipewire: clients
// reach either the same way.
#pragma once

#include "testkit/files/temporary_directory.h"
#include "testkit/harness/child_process.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

class SoundServer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // How the server's own threads are scheduled: normally, or real-time
    // and at high priority as a desktop's server runs them (where the
    // system grants it; PulseAudio only).
    enum class Scheduling { Normal, AsOnADesktop };

    // Returns once the server answers `pactl info`; throws with its log if
    // it does not.
    explicit SoundServer(std::string sinkName = "corvale_e2e", Scheduling scheduling = Scheduling::Normal);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    const std::string& SinkName() const { return m_sinkName; }
    // The process that serves the PulseAudio protocol.
    pid_t Pid() const { return m_processes.back()->Pid(); }
    std::string MonitorName() const { return m_sinkName + ".monitor"; }
    // Which server this is and how its threads run, for a report.
    std::string Describe() const;
    // What a client needs to reach this server and no other: PULSE_SERVER
    // (which OpenAL Soft's PulseAudio backend follows as well),
    // PULSE_RUNTIME_PATH and XDG_RUNTIME_DIR.
    Environment ClientEnvironment() const;

    // Ends the server as a crash would: every process killed at once.
    void Kill();
    // Kills it if it runs and starts it again at the same address, as a
    // user restarting it or a respawning server does: its clients'
    // connections are lost, and new ones reach the new server. Returns once
    // it answers. `whileUnreachable`, where given, runs once the new server
    // is up but before anything can reach it at its address (PulseAudio;
    // PipeWire's only once it can): a Recorder started then, which reaches
    // it at a side address, hears the first sound a client plays on it.
    void Restart(const std::function<void()>& whileUnreachable = {});

private:
    void Start();
    std::filesystem::path Socket() const;
    std::filesystem::path SideSocket() const;
    void StartPulseAudio(const std::filesystem::path& socket);
    void StartPipeWire();
    // Waits until `ready` holds; throws with `logPath`'s text if a server
    // process ends or the time runs out.
    void WaitFor(const std::function<bool()>& ready, const std::filesystem::path& logPath);
    // Waits until the PulseAudio protocol answers.
    void WaitUntilAnswering(const std::filesystem::path& logPath);

    std::string m_sinkName;
    testkit::TemporaryDirectory m_runtime;
    // The server's processes, in the order they started; the last is its
    // PulseAudio protocol.
    std::vector<std::unique_ptr<ChildProcess>> m_processes;
    // While a restarted server is reachable only at its side address.
    bool m_bAtSideAddress = false;
    Scheduling m_scheduling;
};

// An environment in which no sound server can be reached: PulseAudio's
// address points nowhere and OpenAL Soft may use no other backend.
Environment NoSoundServerEnvironment();

} // namespace e2e
