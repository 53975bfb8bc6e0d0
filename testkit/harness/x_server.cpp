#include "testkit/harness/x_server.h"

#include "testkit/harness/file_descriptor.h"
#include "testkit/harness/text_file.h"

#include <csignal>
#include <stdexcept>

namespace e2e {

namespace {

constexpr int kStartTimeoutMs = 15000;

} // namespace

XServer::XServer(int width, int height) : m_width(width), m_height(height), m_directory("corvale-xvfb")
{
    const auto logPath = m_directory.Path() / "xvfb.log";
    const UniqueFd log = OpenForWriting(logPath);
    // Xvfb picks the first free display itself and writes its number to
    // this pipe once it is listening.
    Pipe displayNumber;
    ChildOptions options;
    options.args = {"Xvfb",     "-displayfd", std::to_string(displayNumber.write.get()),
                    "-noreset", "-nolisten",  "tcp",
                    "-screen",  "0",          std::to_string(width) + "x" + std::to_string(height) + "x24"};
    options.stdoutFd = log.get();
    options.stderrFd = log.get();
    options.inheritFd = displayNumber.write.get();
    m_process = std::make_unique<ChildProcess>(options);
    displayNumber.write = {};

    bool complete = false;
    const std::string number = ReadLine(displayNumber.read.get(), kStartTimeoutMs, complete);
    if (!complete || number.empty()) {
        m_process->Stop(SIGTERM);
        throw std::runtime_error("Xvfb did not start: " + ReadTextFile(logPath));
    }
    m_display = ":" + number;
}

XServer::~XServer() = default;

// A private display comes with no session bus: clients are pointed at one
// that is not there, so that libdbus fails at once instead of forking a
// launcher for one from the display (which can hang a forking child of a
// sanitized program). A test that runs a bus names its own on top.
Environment XServer::ClientEnvironment() const
{
    return Environment()
        .Set("DISPLAY", m_display)
        .Set("QT_QPA_PLATFORM", "xcb")
        .Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvale-private-display/bus");
}

} // namespace e2e
