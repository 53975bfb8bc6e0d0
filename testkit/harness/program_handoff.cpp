/*
 * Starts the program a second time with the file as its last argument and gives it 20 seconds to
 * end with 0. Any other outcome throws, with that start's stderr in the message.
 */
#include "testkit/harness/program_handoff.h"

#include "testkit/harness/program_process.h"

#include <stdexcept>

namespace e2e {

namespace {

constexpr Seconds kHandOffTimeout(20);

} // namespace

void OpenInRunningProgram(const XServer& display, const std::filesystem::path& program,
                          const std::filesystem::path& file, const Environment& environment,
                          const std::filesystem::path& logDirectory, const std::vector<std::string>& switches)
{
    std::vector<std::string> args = switches;
    args.push_back(file.string());
    // The logs are named after the program, so `logDirectory` must differ from the running one's,
    // or its logs are truncated here.
    ProgramProcess second(display, program, args, environment, logDirectory);
    const auto exitCode = second.WaitForExit(kHandOffTimeout);
    // An empty optional also differs from 0, so running out of time fails here too.
    if (exitCode != 0)
        throw std::runtime_error("the second start with " + file.string() + " did not hand it over (" +
                                 (exitCode ? "exit " + std::to_string(*exitCode) : std::string("still running")) +
                                 ")\nstderr:\n" + second.Stderr());
}

} // namespace e2e
