#include "accessibility_bus.h"

#include "file_descriptor.h"
#include "text_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

constexpr Seconds kStartTimeout(15.0);
constexpr Seconds kReadTimeout(30.0);
const std::string kPython = "/usr/bin/python3";

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

} // namespace

bool AccessibleNode::Has(const std::string& state) const
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

AccessibilityBus::AccessibilityBus(const std::filesystem::path& logPath)
{
    const std::filesystem::path addressPath = logPath.string() + ".address";
    const UniqueFd log = OpenForWriting(logPath);
    const UniqueFd address = OpenForWriting(addressPath);
    ChildOptions options;
    options.args = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"};
    options.stdoutFd = address.Get();
    options.stderrFd = log.Get();
    options.environment.Set("XDG_RUNTIME_DIR", m_runtime.Path().string());
    m_process = std::make_unique<ChildProcess>(options);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while ((m_address = ReadTextFile(addressPath)).find('\n') == std::string::npos) {
        if (!m_process->Running() || std::chrono::steady_clock::now() > deadline) {
            m_process->Stop(SIGTERM);
            throw std::runtime_error("dbus-daemon did not start: " + ReadTextFile(logPath));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_address.erase(m_address.find('\n'));
}

AccessibilityBus::~AccessibilityBus()
{
    m_process->Stop(SIGTERM);
}

Environment AccessibilityBus::ProgramEnvironment() const
{
    return Environment().Set("DBUS_SESSION_BUS_ADDRESS", m_address).Set("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

std::vector<AccessibleNode> AccessibilityBus::ReadTree(const std::string& application,
                                                       const std::vector<std::string>& skipRoles) const
{
    std::vector<std::string> args{kPython, CORVALE_ATSPI_TREE_SCRIPT, application};
    args.insert(args.end(), skipRoles.begin(), skipRoles.end());
    const CommandResult result =
        RunCommand(args, Environment().Set("DBUS_SESSION_BUS_ADDRESS", m_address), kReadTimeout);
    if (result.exitCode != 0)
        throw std::runtime_error("reading the accessibility tree failed: " + result.output);
    std::vector<AccessibleNode> nodes;
    for (const std::string& line : Split(result.output, '\n')) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() < 3 || fields[0].empty() || !std::isdigit(static_cast<unsigned char>(fields[0][0])))
            continue;
        nodes.push_back({std::stoi(fields[0]), fields[1], fields[2],
                         fields.size() > 3 ? Split(fields[3], ',') : std::vector<std::string>()});
    }
    return nodes;
}

std::vector<AccessibleNode> ChildrenOf(const std::vector<AccessibleNode>& nodes, std::size_t parent)
{
    std::vector<AccessibleNode> children;
    for (std::size_t index = parent + 1; index < nodes.size() && nodes[index].depth > nodes[parent].depth; ++index)
        if (nodes[index].depth == nodes[parent].depth + 1)
            children.push_back(nodes[index]);
    return children;
}

} // namespace e2e
