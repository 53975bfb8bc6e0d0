/*
 * Starts a program as a client of a private X server with its output going to log files, and
 * passes polling, waiting and stopping on to the ChildProcess it owns. The output is read back
 * from the files on demand, so it can be had both while the program runs and after it has ended.
 * The display is held by reference and must outlive this object.
 */
#include "testkit/harness/program_process.h"

#include "testkit/harness/file_descriptor.h"
#include "testkit/harness/text_file.h"

#include <csignal>
#include <stdexcept>

namespace e2e {

ProgramProcess::ProgramProcess(const XServer& display, const std::filesystem::path& program,
                               std::vector<std::string> args, const Environment& environment,
                               const std::filesystem::path& logDirectory)
    : m_display(display)
{
    std::filesystem::create_directories(logDirectory);
    const std::string name = program.filename().string();
    m_stdoutPath = logDirectory / (name + ".stdout.log");
    m_stderrPath = logDirectory / (name + ".stderr.log");
    // Opening truncates, so the logs hold this run only. Both descriptors close when the
    // constructor returns; they are needed here just to start the child.
    const UniqueFd out = OpenForWriting(m_stdoutPath);
    const UniqueFd err = OpenForWriting(m_stderrPath);

    ChildOptions options;
    options.args = {program.string()};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.environment = display.ClientEnvironment().Merged(environment);
    options.stdoutFd = out.get();
    options.stderrFd = err.get();
    m_process = std::make_unique<ChildProcess>(options);
}

ProgramProcess::~ProgramProcess() = default;

WindowId ProgramProcess::WaitForWindow(const std::string& titlePattern, Seconds timeout)
{
    try {
        // Qualified, because the member of the same name hides the free function. The callback
        // lets the wait end early once the program is gone.
        return e2e::WaitForWindow(m_display, titlePattern, timeout, [this] { return Running(); });
    } catch (const std::runtime_error& error) {
        std::string state = Running() ? "still running" : "ended";
        throw std::runtime_error(std::string(error.what()) + "; the program " + state + "\nstdout:\n" + Stdout() +
                                 "\nstderr:\n" + Stderr());
    }
}

bool ProgramProcess::Running()
{
    return m_process->Running();
}

std::optional<int> ProgramProcess::WaitForExit(Seconds timeout)
{
    return m_process->WaitForExit(timeout);
}

int ProgramProcess::Stop(Seconds grace)
{
    return m_process->Stop(SIGTERM, grace);
}

std::string ProgramProcess::Stdout() const
{
    return ReadTextFile(m_stdoutPath);
}

std::string ProgramProcess::Stderr() const
{
    return ReadTextFile(m_stderrPath);
}

} // namespace e2e
