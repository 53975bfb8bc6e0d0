#include "testkit/harness/sound_server.h"

#include "testkit/harness/file_descriptor.h"
#include "testkit/harness/text_file.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace e2e {

namespace {

constexpr Seconds kStartTimeout(15);
// Unix socket paths are limited to 108 bytes: keep the runtime folder short.
const std::filesystem::path kRuntimeParent = "/tmp";

void WriteConfig(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// The server's own environment: its state in its own folder and, with no
// display, no X11 or session bus start-up.
Environment ServerEnvironment(const std::filesystem::path& runtime)
{
    // A PULSE_SERVER taken over from outside would name another server, so it is removed here and
    // set only for clients.
    return Environment()
        .Set("PULSE_RUNTIME_PATH", (runtime / "pulse").string())
        .Set("XDG_RUNTIME_DIR", runtime.string())
        .Set("HOME", (runtime / "home").string())
        .Set("PULSE_STATE_PATH", (runtime / "home").string())
        .Unset("PULSE_SERVER")
        .Unset("DISPLAY");
}

bool UsesPipeWire()
{
    const char* kind = std::getenv("CORVALE_E2E_SOUND_SERVER");
    return kind && std::string(kind) == "pipewire";
}

} // namespace

SoundServer::SoundServer(std::string sinkName, Scheduling scheduling)
    : m_sinkName(std::move(sinkName))
    , m_runtime("corvale-pulse", kRuntimeParent)
    , m_scheduling(scheduling)
{
    // The runtime folder is 0700 from mkdtemp; PulseAudio wants the same
    // of its own folder inside.
    const auto& runtime = m_runtime.Path();
    std::filesystem::create_directories(runtime / "pulse");
    std::filesystem::create_directories(runtime / "home");
    chmod((runtime / "pulse").c_str(), 0700);
    Start();
}

void SoundServer::Start()
{
    if (UsesPipeWire())
        StartPipeWire();
    else
        StartPulseAudio(Socket());
}

void SoundServer::Kill()
{
    for (const auto& process : m_processes)
        kill(-process->Pid(), SIGKILL);
    m_processes.clear();
}

void SoundServer::Restart(const std::function<void()>& whileUnreachable)
{
    Kill();
    // The session bus of PipeWire's session manager is made afresh; the
    // PulseAudio protocol's socket the server itself finds stale.
    std::filesystem::remove(m_runtime.Path() / "bus");
    if (!whileUnreachable || UsesPipeWire()) {
        Start();
        if (whileUnreachable)
            whileUnreachable();
        return;
    }
    m_bAtSideAddress = true;
    StartPulseAudio(SideSocket());
    whileUnreachable();
    const Environment side = ClientEnvironment();
    m_bAtSideAddress = false;
    RunChecked(
        {"pactl", "load-module", "module-native-protocol-unix", "auth-anonymous=1", "socket=" + Socket().string()},
        side);
}

std::string SoundServer::Describe() const
{
    if (UsesPipeWire())
        return "PipeWire's PulseAudio server (pipewire, wireplumber, pipewire-pulse) as the harness starts it";
    return m_scheduling == Scheduling::AsOnADesktop
               ? "PulseAudio with --realtime=yes --high-priority=yes, as a desktop runs it"
               : "PulseAudio with --realtime=no --high-priority=no, as the test harness runs it";
}

void SoundServer::StartPulseAudio(const std::filesystem::path& socket)
{
    const auto& runtime = m_runtime.Path();
    const auto logPath = runtime / "pulseaudio.log";
    const UniqueFd log = OpenForWriting(logPath);
    ChildOptions options;
    options.args = {"pulseaudio",
                    "-n",
                    "--daemonize=no",
                    "--exit-idle-time=-1",
                    m_scheduling == Scheduling::AsOnADesktop ? "--realtime=yes" : "--realtime=no",
                    m_scheduling == Scheduling::AsOnADesktop ? "--high-priority=yes" : "--high-priority=no",
                    "--use-pid-file=no",
                    "--log-target=stderr",
                    "--load=module-null-sink sink_name=" + m_sinkName + " rate=" + std::to_string(kSampleRate) +
                        " channels=" + std::to_string(kChannels) + " format=s16le",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket.string()};
    // The server keeps its state in its own folder and, with no display,
    // tries no X11 or session bus start-up.
    options.environment = ServerEnvironment(runtime);
    options.stdoutFd = log.get();
    options.stderrFd = log.get();
    m_processes.push_back(std::make_unique<ChildProcess>(options));
    WaitUntilAnswering(logPath);
}

void SoundServer::StartPipeWire()
{
    const auto& runtime = m_runtime.Path();
    // The session manager is kept off the machine's sound cards and
    // Bluetooth: the null sink is the only output.
    const auto config = runtime / "config";
    std::filesystem::create_directories(config / "wireplumber" / "main.lua.d");
    std::filesystem::create_directories(config / "wireplumber" / "bluetooth.lua.d");
    WriteConfig(config / "wireplumber" / "main.lua.d" / "90-corvale-no-hardware.lua",
                "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n");
    WriteConfig(config / "wireplumber" / "bluetooth.lua.d" / "90-corvale-no-bluetooth.lua",
                "bluez_monitor.enabled = false\n");
    const auto logPath = runtime / "pipewire.log";
    const UniqueFd log = OpenForWriting(logPath);
    // The session manager needs a session bus: a private one.
    const auto bus = runtime / "bus";
    const Environment environment = ServerEnvironment(runtime)
                                        .Set("XDG_CONFIG_HOME", config.string())
                                        .Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus.string());
    const std::vector<std::vector<std::string>> programs = {
        {"dbus-daemon", "--session", "--address=unix:path=" + bus.string(), "--nofork", "--nopidfile"},
        {"pipewire"},
        {"wireplumber"},
        {"pipewire-pulse"}};
    for (const auto& args : programs) {
        ChildOptions options;
        options.args = args;
        options.environment = environment;
        options.stdoutFd = log.get();
        options.stderrFd = log.get();
        m_processes.push_back(std::make_unique<ChildProcess>(options));
        // Each one connects to the one before: the bus first, then the
        // core's socket, which it makes once it is ready for clients.
        if (args.front() == "dbus-daemon")
            WaitFor([&] { return std::filesystem::exists(bus); }, logPath);
        if (args.front() == "pipewire")
            WaitFor([&] { return std::filesystem::exists(runtime / "pipewire-0"); }, logPath);
    }
    WaitUntilAnswering(logPath);
    const Environment client = ClientEnvironment();
    RunChecked({"pactl", "load-module", "module-null-sink", "sink_name=" + m_sinkName,
                "rate=" + std::to_string(kSampleRate), "channels=" + std::to_string(kChannels), "format=s16le"},
               client);
    // The session manager makes the only sink the default once it has seen it.
    WaitFor([&] { return RunCommand({"pactl", "set-default-sink", m_sinkName}, client).exitCode == 0; }, logPath);
}

void SoundServer::WaitUntilAnswering(const std::filesystem::path& logPath)
{
    // A failing pactl only means "not yet": WaitFor() tries again until the deadline.
    WaitFor([&] { return RunCommand({"pactl", "info"}, ClientEnvironment(), Seconds(2)).exitCode == 0; }, logPath);
}

void SoundServer::WaitFor(const std::function<bool()>& ready, const std::filesystem::path& logPath)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
        // The processes are checked before ready(), so one that died is reported straight away
        // with its log, and a leftover sign of readiness cannot hide its end.
        for (const auto& process : m_processes)
            if (!process->Running())
                throw std::runtime_error("the sound server ended at start-up: " + ReadTextFile(logPath));
        if (ready())
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The processes are destroyed before the log is read, so that what they write up to
            // then can appear in the message.
            m_processes.clear();
            throw std::runtime_error("the sound server did not answer: " + ReadTextFile(logPath));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Popping one at a time fixes the order, which the vector's own destructor leaves open.
SoundServer::~SoundServer()
{
    // The PulseAudio protocol first, the core last.
    while (!m_processes.empty())
        m_processes.pop_back();
}

// StartPulseAudio() passes this path to the protocol module. It is also the usual socket name
// under PULSE_RUNTIME_PATH, which is why StartPipeWire() does not pass it to pipewire-pulse.
std::filesystem::path SoundServer::Socket() const
{
    return m_runtime.Path() / "pulse" / "native";
}

std::filesystem::path SoundServer::SideSocket() const
{
    return m_runtime.Path() / "pulse" / "side";
}

Environment SoundServer::ClientEnvironment() const
{
    return Environment()
        .Set("PULSE_SERVER", "unix:" + (m_bAtSideAddress ? SideSocket() : Socket()).string())
        .Set("PULSE_RUNTIME_PATH", (m_runtime.Path() / "pulse").string())
        .Set("XDG_RUNTIME_DIR", m_runtime.Path().string());
}

Environment NoSoundServerEnvironment()
{
    return Environment().Set("PULSE_SERVER", "unix:/nonexistent/corvale/pulse/native").Set("ALSOFT_DRIVERS", "pulse");
}

} // namespace e2e
