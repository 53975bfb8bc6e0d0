/*
 * Gives each test its own home, configuration, data, runtime and tool folders, and runs programs
 * that see those in place of the user's. The constructor lays the folders out, and every process
 * started here gets its variables from Environment(), so what the program writes under them can be
 * read back afterwards from the same paths. The channel socket ties the runtime folder to the two
 * probes, which connect to it to learn whether an instance listens and which process that is. The
 * free functions at the end turn a finished or terminated process into one number.
 */
#include "tests/desktop/private_desktop.h"

#include "tests/desktop/test_files.h"

#include <QLocalSocket>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace desktoptest {

namespace fs = std::filesystem;

namespace {

// Long enough for any start here; only reached when something hangs.
constexpr int kPatienceMs = 20000;

QString ToQString(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A fresh runtime folder with a short path: the program's channel is a
// socket in it, and a socket address holds little more than 100 bytes.
fs::path MakeRuntimeFolder()
{
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    std::string pattern = (fs::path(scratch ? scratch : "/tmp") / "run-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

void WriteExecutable(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms::owner_all);
}

} // namespace

PrivateDesktop::PrivateDesktop(fs::path root, bool withSystemTools)
    : m_home(root / "home")
    , m_config(root / "config")
    , m_data(root / "data")
    , m_runtime(MakeRuntimeFolder())
    , m_bin(root / "bin")
    , m_withSystemTools(withSystemTools)
{
    // The runtime folder already exists by now, which create_directories accepts.
    for (const fs::path& folder : {m_home, m_config, m_data, m_runtime, m_bin, root / "etc-xdg", root / "usr-share"})
        fs::create_directories(folder);
    fs::permissions(m_runtime, fs::perms::owner_all);
    for (const char* tool : {"lp", "lpr"})
        WriteExecutable(m_bin / tool, "#!/bin/sh\necho \"$0 $*\" >> '" + (m_bin / "print-calls.log").string() + "'\n");
}

PrivateDesktop::~PrivateDesktop()
{
    // Only the runtime folder is removed, as it lies outside root. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(m_runtime, error);
}

QProcessEnvironment PrivateDesktop::Environment() const
{
    const fs::path root = m_home.parent_path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited values would lead the program to the real session's display and bus.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), ToQString(m_home));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ToQString(m_config));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), ToQString(m_data));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), ToQString(m_runtime));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), ToQString(root / "etc-xdg"));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), ToQString(root / "usr-share"));
    // m_bin comes first, so its lp and lpr hide the system's.
    environment.insert(QStringLiteral("PATH"), ToQString(m_bin) + (m_withSystemTools ? ":/usr/bin:/bin" : ""));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
    return environment;
}

// Gives the tool's standard output whatever its exit code; a tool that did not start, crashed or
// ran out of time gives an empty string.
std::string PrivateDesktop::RunTool(const QString& tool, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(tool, arguments);
    if (!process.waitForFinished(kPatienceMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return process.readAllStandardOutput().toStdString();
}

std::unique_ptr<QProcess> PrivateDesktop::Start(const QStringList& arguments, const fs::path& workingDir,
                                                const StartOptions& options) const
{
    QProcessEnvironment environment = Environment();
    // Inserted last, so an option replaces a value set by Environment().
    for (const auto& [name, value] : options.environment)
        environment.insert(name, value);

    fs::create_directories(workingDir);
    auto process = std::make_unique<QProcess>();
    // Runs in the child before the program is executed, so the test's own limit stays as it is.
    // Hard and soft limit are both lowered, which keeps an unprivileged program from raising it
    // again.
    if (options.descriptorLimit > 0)
        process->setChildProcessModifier([limit = static_cast<rlim_t>(options.descriptorLimit)] {
            const rlimit descriptors{limit, limit};
            ::setrlimit(RLIMIT_NOFILE, &descriptors);
        });
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(ToQString(workingDir));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!options.keepOutput)
        process->setStandardOutputFile(QProcess::nullDevice());
    // A failed start still returns the process object; ExitStatusOf reports it as -1.
    process->start(options.program.isEmpty() ? QStringLiteral(CORVALE_PROGRAM) : options.program, arguments);
    process->waitForStarted(kPatienceMs);
    return process;
}

// The probe connects and drops the connection without sending a request. Refused attempts are
// repeated every 20 ms until the deadline.
bool PrivateDesktop::WaitUntilAnInstanceListens() const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        QLocalSocket probe;
        probe.connectToServer(ToQString(ChannelPath()));
        if (probe.waitForConnected(500)) {
            probe.abort();
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

// For a connected Unix socket the kernel reports the credentials of the process that called
// listen, so the listener need not accept or answer. Gives 0 when nothing could be reached.
pid_t PrivateDesktop::ListeningProcess() const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = ChannelPath().string();
    // Copies one byte less than the field holds, so the zeroed address stays terminated.
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                           ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    ::close(probe);
    return connected ? peer.pid : 0;
}

std::vector<std::string> PrivateDesktop::StoredRecentFiles() const
{
    QSettings profile(ToQString(m_config / "Brackwell" / "Corvale.conf"), QSettings::IniFormat);
    profile.beginGroup(QStringLiteral("Recent File List"));
    std::vector<std::string> files;
    // The entries are numbered from File1; empty or absent ones are skipped, so positions in the
    // result can differ from the stored numbers.
    for (int number = 1; number <= 4; ++number) {
        const QString file = profile.value(QStringLiteral("File%1").arg(number)).toString();
        if (!file.isEmpty())
            files.push_back(file.toStdString());
    }
    return files;
}

std::string PrivateDesktop::DesktopEntry() const
{
    return ReadText(m_data / "applications" / "corvale.desktop");
}

std::vector<std::string> PrivateDesktop::PrintToolCalls() const
{
    std::istringstream lines(ReadText(m_bin / "print-calls.log"));
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    return calls;
}

int ExitStatusOf(QProcess& process)
{
    // Checked first because a process that never started also counts as not running, and its
    // default exit status and code would read as a normal end with 0.
    if (process.error() == QProcess::FailedToStart)
        return -1;
    // Waiting on a start already seen to end gives false: it is not waited for.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(kPatienceMs))
        return -1;
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// Asks the program to end with SIGTERM. One killed by the signal counts as crashed and gives -1,
// so 0 means it handled the signal and left normally. A process that had already ended gives -1
// too, whatever its exit code.
int EndSession(QProcess& process)
{
    if (process.state() != QProcess::Running)
        return -1;
    process.terminate();
    return ExitStatusOf(process);
}

} // namespace desktoptest
