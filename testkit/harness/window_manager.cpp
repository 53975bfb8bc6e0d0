/*
 * Starts Openbox as a child process and polls the root window until a window manager has announced
 * itself there. The constructor either leaves a working manager behind or stops the child and
 * throws; the destructor stops it otherwise.
 */
#include "testkit/harness/window_manager.h"

#include "testkit/harness/file_descriptor.h"
#include "testkit/harness/text_file.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

constexpr Seconds kStartTimeout(15.0);

// A running window manager names its check window on the root window.
bool Manages(const XServer& server)
{
    const CommandResult answer = RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, server.ClientEnvironment());
    // xprop can succeed although the property is not set, so its text is checked as well as its
    // exit code.
    return answer.exitCode == 0 && answer.output.find("window id #") != std::string::npos;
}

} // namespace

WindowManager::WindowManager(const XServer& server, const std::filesystem::path& logPath)
{
    const UniqueFd log = OpenForWriting(logPath);
    ChildOptions options;
    options.args = {"openbox", "--sm-disable"};
    options.environment = server.ClientEnvironment();
    options.stdoutFd = log.get();
    options.stderrFd = log.get();
    m_process = std::make_unique<ChildProcess>(options);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!Manages(server)) {
        // Looking at the process in each round reports an early exit at once instead of after the
        // full 15 seconds.
        if (!m_process->Running() || std::chrono::steady_clock::now() > deadline) {
            // The destructor does not run when a constructor throws, so the child is stopped here.
            m_process->Stop(SIGTERM);
            throw std::runtime_error("openbox did not start: " + ReadTextFile(logPath));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

WindowManager::~WindowManager()
{
    m_process->Stop(SIGTERM);
}

} // namespace e2e
