/*
 * Runs a dbus-daemon on a socket in a temporary folder and talks to it through a Python client,
 * one short process for each request. The client's text output is parsed into a flat list in which
 * a parent comes before its children and only the depth shows the nesting; Find and ChildrenOf
 * work on that list. The constructor returns once the socket exists, and programs started with
 * ClientEnvironment then share this bus with the client.
 */
#include "testkit/harness/accessibility_bus.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

constexpr Seconds kPatience(20);
constexpr auto kLookInterval = std::chrono::milliseconds(100);

// Expects one object a line: two spaces of indent for each level, then role, name, value,
// description and states, split by tabs. A line indented by four spaces has depth 2.
std::vector<AccessibleObject> ParseTree(const std::string& text)
{
    std::vector<AccessibleObject> tree;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        AccessibleObject object;
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        object.depth = static_cast<int>(indent / 2);
        std::vector<std::string> fields;
        std::istringstream cells(line.substr(indent));
        std::string cell;
        while (std::getline(cells, cell, '\t'))
            fields.push_back(cell);
        // Missing cells at the end of a line become empty strings, which keeps the indexes below
        // in range; cells beyond the fifth are dropped.
        fields.resize(5);
        object.role = fields[0];
        object.name = fields[1];
        object.value = fields[2];
        object.description = fields[3];
        std::istringstream states(fields[4]);
        for (std::string state; std::getline(states, state, ',');)
            object.states.push_back(state);
        tree.push_back(object);
    }
    return tree;
}

} // namespace

bool AccessibleObject::Has(const std::string& state) const
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

AccessibilityBus::AccessibilityBus() : m_folder("corvale-atspi")
{
    const auto socket = m_folder / "bus";
    ChildOptions options;
    // With --nofork the daemon stays the direct child, so m_bus can watch it and stop it.
    options.args = {"dbus-daemon", "--session", "--address=unix:path=" + socket.string(), "--nofork", "--nopidfile"};
    m_bus = std::make_unique<ChildProcess>(options);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!std::filesystem::exists(socket)) {
        // A daemon that exits early ends the wait at once instead of after the full 20 seconds.
        if (!m_bus->Running() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the session bus did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Members go in reverse order of declaration: m_bus stops the daemon first, then m_folder removes
// the folder holding its socket.
AccessibilityBus::~AccessibilityBus() = default;

Environment AccessibilityBus::ClientEnvironment() const
{
    Environment environment;
    environment.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_folder / "bus").string());
    environment.Set("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // An inherited address would point the client at an accessibility bus outside this session.
    environment.Unset("AT_SPI_BUS_ADDRESS");
    return environment;
}

CommandResult AccessibilityBus::RunClient(const std::vector<std::string>& args) const
{
    std::vector<std::string> command = {"/usr/bin/python3", CORVALE_ATSPI_CLIENT};
    command.insert(command.end(), args.begin(), args.end());
    return RunCommand(command, ClientEnvironment(), Seconds(20));
}

std::vector<AccessibleObject> AccessibilityBus::TreeOnceItHolds(const std::string& application, const std::string& role,
                                                                const std::string& name) const
{
    // The deadline is checked between client runs, so a run begun just before it can still take
    // its own 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string last;
    while (std::chrono::steady_clock::now() < deadline) {
        const CommandResult result = RunClient({application, "tree"});
        // Kept for the exception below, where it shows the last tree seen or, after a failed run,
        // the client's error text.
        last = result.output;
        if (result.exitCode == 0) {
            auto tree = ParseTree(result.output);
            if (!Find(tree, role, name).empty())
                return tree;
        }
        std::this_thread::sleep_for(kLookInterval);
    }
    throw std::runtime_error("no " + role + " named '" + name + "' in the accessibility tree:\n" + last);
}

std::vector<AccessibleObject> AccessibilityBus::Tree(const std::string& application) const
{
    const CommandResult result = RunClient({application, "tree"});
    return result.exitCode == 0 ? ParseTree(result.output) : std::vector<AccessibleObject>();
}

void AccessibilityBus::SetSliderValue(const std::string& application, const std::string& name, double value) const
{
    // std::to_string writes six decimals, so 0.5 is sent as 0.500000.
    const CommandResult result = RunClient({application, "set", name, std::to_string(value)});
    if (result.exitCode != 0)
        throw std::runtime_error("setting " + name + " failed: " + result.output);
}

std::vector<AccessibleObject> Find(const std::vector<AccessibleObject>& tree, const std::string& role,
                                   const std::string& name)
{
    std::vector<AccessibleObject> found;
    for (const AccessibleObject& object : tree)
        if (object.role == role && object.name == name)
            found.push_back(object);
    return found;
}

std::vector<AccessibleObject> ChildrenOf(const std::vector<AccessibleObject>& tree, std::size_t parent)
{
    std::vector<AccessibleObject> children;
    // The parent's subtree ends at the first object no deeper than the parent. With depths 0, 1,
    // 2, 1, 0 and parent 0, the loop visits indexes 1 to 3 and takes 1 and 3.
    for (std::size_t index = parent + 1; index < tree.size() && tree[index].depth > tree[parent].depth; ++index)
        if (tree[index].depth == tree[parent].depth + 1)
            children.push_back(tree[index]);
    return children;
}

} // namespace e2e
