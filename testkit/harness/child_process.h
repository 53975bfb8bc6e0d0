// Child processes for the harness. Each child runs in a process group of its
// own, so that stopping it stops everything it started and nothing else; it
// is also told to end when the process that started it dies.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

using Seconds = std::chrono::duration<double>;

// Changes to this process's environment for one child: variables to set and
// variables to remove.
class Environment {
public:
    Environment& Set(const std::string& name, const std::string& value);
    Environment& Unset(const std::string& name);
    // This environment with every change of `later` applied on top.
    Environment Merged(const Environment& later) const;
    // This process's environment with these changes, as NAME=VALUE lines.
    std::vector<std::string> Apply() const;
    // Makes these changes to this process's own environment. Only while no
    // other thread may read the environment.
    void SetInThisProcess() const;

private:
    std::map<std::string, std::optional<std::string>> m_changes;
};

struct ChildOptions {
    std::vector<std::string> args; // args[0] is looked up on PATH
    Environment environment;
    int stdoutFd = -1;  // -1: /dev/null
    int stderrFd = -1;  // -1: /dev/null
    int inheritFd = -1; // one more descriptor the child keeps open, or -1
};

// One running child; its destructor stops it.
class ChildProcess {
public:
    explicit ChildProcess(const ChildOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running();
    // The exit code once the child has ended (128 + signal number if a
    // signal ended it), waiting at most `timeout`.
    std::optional<int> WaitForExit(Seconds timeout);
    // Sends `signal` to the child's group, waits up to `grace` for it to
    // end, then kills the group. Returns the exit code.
    int Stop(int signal, Seconds grace = Seconds(5));

private:
    // Reaps the child if it has ended, first killing whatever is left in
    // its group.
    bool ReapIfEnded();

    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
};

struct CommandResult {
    int exitCode = -1;  // -1 when the command was killed for taking too long
    std::string output; // stdout and stderr together
};

// Runs a short command to its end, killing it after `timeout`.
CommandResult RunCommand(const std::vector<std::string>& args, const Environment& environment = {},
                         Seconds timeout = Seconds(10));

// Runs a command and throws, with its output, unless it exits with 0.
std::string RunChecked(const std::vector<std::string>& args, const Environment& environment = {},
                       Seconds timeout = Seconds(10));

std::string JoinArgs(const std::vector<std::string>& args);

} // namespace e2e
