/*
 * Starts children with fork and exec, notices their end by polling, and stops them by process
 * group. The ChildProcess constructor returns only after the exec has succeeded, and throws
 * otherwise. From then on m_exitCode tells whether the child has been reaped; once it is set, the
 * pid must not be signalled or waited for again. RunCommand adds a pipe and a deadline to collect
 * output, and RunChecked turns a non-zero result into an exception.
 */
#include "testkit/harness/child_process.h"

#include "testkit/harness/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The longest single poll in RunCommand, so that a silent pipe does not keep it from noticing that
// the child has ended.
constexpr long kLookInMs = 50;

// A list of strings as the NULL-terminated array exec wants; built before
// fork so that the child only calls async-signal-safe functions.
class CStringArray {
public:
    explicit CStringArray(const std::vector<std::string>& strings) : m_strings(strings)
    {
        for (auto& s : m_strings)
            m_pointers.push_back(s.data());
        m_pointers.push_back(nullptr);
    }
    char** Get() { return m_pointers.data(); }

private:
    // An own copy, because exec wants writable char pointers and the caller's list may be a
    // temporary, as the one from Environment::Apply is. It must not change once m_pointers points
    // into it.
    std::vector<std::string> m_strings;
    std::vector<char*> m_pointers;
};

int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // The shell's convention: a child ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// The child's side of the fork: its own process group, death with its
// parent, default signal handling, then exec. Reports a failed exec through
// `errorFd`.
[[noreturn]] void ExecChild(const ChildOptions& options, char** argv, char** envp, pid_t parent, int errorFd)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after the prctl call. If it died before, the
    // child already has another parent and ends itself here.
    if (getppid() != parent)
        _exit(127);
    // Exec resets caught signals by itself, but ignored signals and the signal mask pass through
    // it, so both are cleared here.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT})
        signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(options.stdoutFd >= 0 ? options.stdoutFd : devNull, STDOUT_FILENO);
    dup2(options.stderrFd >= 0 ? options.stderrFd : devNull, STDERR_FILENO);
    // This descriptor keeps its number, so it only has to lose its close-on-exec flag.
    if (options.inheritFd >= 0)
        fcntl(options.inheritFd, F_SETFD, 0);

    // The program is searched for on this process's PATH, not on one set in envp.
    execvpe(argv[0], argv, envp);
    const int error = errno;
    [[maybe_unused]] const auto written = write(errorFd, &error, sizeof error);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush a second time.
    _exit(127);
}

} // namespace

Environment& Environment::Set(const std::string& name, const std::string& value)
{
    m_changes[name] = value;
    return *this;
}

Environment& Environment::Unset(const std::string& name)
{
    // The empty entry records a removal, so that Merged can let a later Unset override an earlier
    // Set.
    m_changes[name] = std::nullopt;
    return *this;
}

Environment Environment::Merged(const Environment& later) const
{
    Environment merged = *this;
    for (const auto& [name, value] : later.m_changes)
        merged.m_changes[name] = value;
    return merged;
}

std::vector<std::string> Environment::Apply() const
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        // Only the first '=' splits, so A=b=c gives the name A and the value b=c.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            variables[line.substr(0, equals)] = line.substr(equals + 1);
    }
    for (const auto& [name, value] : m_changes) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> lines;
    for (const auto& [name, value] : variables)
        lines.push_back(name + "=" + value);
    return lines;
}

void Environment::SetInThisProcess() const
{
    for (const auto& [name, value] : m_changes) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

ChildProcess::ChildProcess(const ChildOptions& options)
{
    if (options.args.empty())
        throw std::invalid_argument("a child process needs a program");
    CStringArray argv(options.args);
    CStringArray envp(options.environment.Apply());
    Pipe execError;
    const pid_t parent = getpid();

    m_pid = fork();
    if (m_pid < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (m_pid == 0)
        ExecChild(options, argv.Get(), envp.Get(), parent, execError.write.get());

    // The child makes the same call. Whichever side runs first, the group exists before anything
    // here signals it; once the child has called exec this call fails, but by then the child has
    // made its group.
    setpgid(m_pid, m_pid);
    // While this copy of the write end is open, the read below cannot see end of file. It also
    // relies on exec closing the child's copy.
    execError.write = {};
    int error = 0;
    ssize_t got;
    do {
        got = read(execError.read.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    // A whole int is the errno of a failed exec; end of file with no bytes means that the exec
    // succeeded.
    if (got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        // Reaped here because the destructor does not run for an object whose constructor throws.
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        throw std::runtime_error("cannot start " + options.args[0] + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess()
{
    try {
        // An exception must not leave a destructor, so if Stop throws, the group is killed
        // outright.
        Stop(SIGTERM);
    } catch (...) {
        kill(-m_pid, SIGKILL);
    }
}

bool ChildProcess::ReapIfEnded()
{
    if (m_exitCode)
        return true;
    siginfo_t info{};
    // WNOWAIT leaves the ended child unreaped, which keeps its pid from being reused before the
    // group is killed. With WNOHANG a child still running also returns 0, and only the zero si_pid
    // tells the two apart.
    if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return false;
    // The ended leader still holds its group id, so this reaches exactly
    // what it left behind.
    kill(-m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_exitCode = ExitCodeOf(status);
    return true;
}

bool ChildProcess::Running()
{
    return !ReapIfEnded();
}

std::optional<int> ChildProcess::WaitForExit(Seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    // The child is looked at before the clock, so a timeout of 0 still finds one that has already
    // ended.
    while (!ReapIfEnded()) {
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_exitCode;
}

int ChildProcess::Stop(int signal, Seconds grace)
{
    if (ReapIfEnded())
        return *m_exitCode;
    kill(-m_pid, signal);
    if (!WaitForExit(grace)) {
        // SIGKILL cannot be caught or ignored, so the wait that follows needs no time limit.
        kill(-m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_exitCode = ExitCodeOf(status);
    }
    return *m_exitCode;
}

CommandResult RunCommand(const std::vector<std::string>& args, const Environment& environment, Seconds timeout)
{
    Pipe output;
    ChildOptions options;
    options.args = args;
    options.environment = environment;
    options.stdoutFd = output.write.get();
    options.stderrFd = output.write.get();
    ChildProcess child(options);
    // The child has its own copies by now. With this one open, the pipe would never report end of
    // file.
    output.write = {};

    CommandResult result;
    const auto deadline = Clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            // The result keeps its exit code of -1 and whatever output has arrived so far.
            child.Stop(SIGKILL, Seconds(0));
            return result;
        }
        // Looking in on the child now and then: once it has ended, what it
        // left running in the background is stopped, which closes the pipe.
        child.Running();
        pollfd readable{output.read.get(), POLLIN, 0};
        // Waits for 50 ms or the time left, whichever is shorter: with 20 ms to go it waits 20.
        const int ready = poll(&readable, 1, static_cast<int>(std::min<long>(left.count(), kLookInMs)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t got = read(output.read.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes means that every writer has closed the pipe.
        if (got <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    // A child can close its output and run on, so the rest of the timeout goes to waiting for its
    // exit.
    const auto left = std::chrono::duration_cast<Seconds>(deadline - Clock::now());
    const auto exitCode = child.WaitForExit(left > Seconds(0) ? left : Seconds(0));
    result.exitCode = exitCode ? *exitCode : -1;
    if (!exitCode)
        child.Stop(SIGKILL, Seconds(0));
    return result;
}

std::string RunChecked(const std::vector<std::string>& args, const Environment& environment, Seconds timeout)
{
    auto result = RunCommand(args, environment, timeout);
    if (result.exitCode != 0) {
        throw std::runtime_error(
            JoinArgs(args) + " failed (" +
            (result.exitCode < 0 ? std::string("timed out") : "exit code " + std::to_string(result.exitCode)) +
            "): " + result.output);
    }
    // A member of a local is not moved implicitly on return, so without std::move the output would
    // be copied.
    return std::move(result.output);
}

std::string JoinArgs(const std::vector<std::string>& args)
{
    // No quoting is added: {"a b", "c"} and {"a", "b c"} give the same text.
    std::string joined;
    for (const auto& arg : args) {
        if (!joined.empty())
            joined += ' ';
        joined += arg;
    }
    return joined;
}

} // namespace e2e
