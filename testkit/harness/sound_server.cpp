#include "sound_server.h"

#include "file_descriptor.h"
#include "text_file.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace e2e {

namespace {

constexpr Seconds kStartTimeout(15);
// Unix socket paths are limited to 108 bytes: keep the runtime folder short.
const std::filesystem::path kRuntimeParent = "/tmp";

} // namespace

SoundServer::SoundServer(std::string sinkName)
    : m_sinkName(std::move(sinkName)), m_runtime("corvale-pulse", kRuntimeParent)
{
    // The runtime folder is 0700 from mkdtemp; PulseAudio wants the same
    // of its own folder inside.
    const auto& runtime = m_runtime.Path();
    std::filesystem::create_directories(runtime / "pulse");
    std::filesystem::create_directories(runtime / "home");
    chmod((runtime / "pulse").c_str(), 0700);

    const auto logPath = runtime / "pulseaudio.log";
    const UniqueFd log = OpenForWriting(logPath);
    ChildOptions options;
    options.args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--realtime=no",
                    "--high-priority=no", "--use-pid-file=no", "--log-target=stderr",
                    "--load=module-null-sink sink_name=" + m_sinkName + " rate=" + std::to_string(kSampleRate) +
                        " channels=" + std::to_string(kChannels) + " format=s16le",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket().string()};
    // The server keeps its state in its own folder and, with no display,
    // tries no X11 or session bus start-up.
    options.environment = ClientEnvironment()
                              .Set("HOME", (runtime / "home").string())
                              .Set("PULSE_STATE_PATH", (runtime / "home").string())
                              .Unset("PULSE_SERVER")
                              .Unset("DISPLAY");
    options.stdoutFd = log.Get();
    options.stderrFd = log.Get();
    m_process = std::make_unique<ChildProcess>(options);

    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
        if (!m_process->Running())
            throw std::runtime_error("pulseaudio ended at start-up: " + ReadTextFile(logPath));
        if (RunCommand({"pactl", "info"}, ClientEnvironment(), Seconds(2)).exitCode == 0)
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            m_process->Stop(SIGTERM);
            throw std::runtime_error("pulseaudio did not answer: " + ReadTextFile(logPath));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

SoundServer::~SoundServer() = default;

std::filesystem::path SoundServer::Socket() const
{
    return m_runtime.Path() / "pulse" / "native";
}

Environment SoundServer::ClientEnvironment() const
{
    return Environment()
        .Set("PULSE_SERVER", "unix:" + Socket().string())
        .Set("PULSE_RUNTIME_PATH", (m_runtime.Path() / "pulse").string())
        .Set("XDG_RUNTIME_DIR", m_runtime.Path().string());
}

Environment NoSoundServerEnvironment()
{
    return Environment()
        .Set("PULSE_SERVER", "unix:/nonexistent/corvale/pulse/native")
        .Set("ALSOFT_DRIVERS", "pulse");
}

} // namespace e2e
