// The program run for real: on a private X server, with the
// sound server environment it is given, its output captured to log files.
#pragma once

#include "testkit/harness/child_process.h"
#include "testkit/harness/x_server.h"
#include "testkit/harness/x_windows.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ProgramProcess {
public:
    // Starts `program` with `args` as a client of `display`, with
    // `environment` on top (typically a SoundServer's ClientEnvironment(),
    // or NoSoundServerEnvironment()). Its stdout and stderr go to
    // `logDirectory`/<program name>.stdout.log and .stderr.log.
    ProgramProcess(const XServer& display, const std::filesystem::path& program, std::vector<std::string> args,
                   const Environment& environment, const std::filesystem::path& logDirectory);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Waits for a visible window whose title matches; throws if the time
    // runs out or the program ends first (with its output in the message).
    WindowId WaitForWindow(const std::string& titlePattern, Seconds timeout = Seconds(20));

    pid_t Pid() const { return m_process->Pid(); }
    bool Running();
    std::optional<int> WaitForExit(Seconds timeout);
    // Asks the program to end (SIGTERM), kills it after `grace`; gives the
    // exit code.
    int Stop(Seconds grace = Seconds(5));

    std::string Stdout() const;
    std::string Stderr() const;

private:
    const XServer& m_display;
    std::filesystem::path m_stdoutPath;
    std::filesystem::path m_stderrPath;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace e2e
