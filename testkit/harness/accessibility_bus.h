// A private D-Bus session bus for a program under test, through which its
// accessibility tree (AT-SPI) is read the way a screen reader reads it: the
// program started with ProgramEnvironment() exposes its widgets, and
// ReadTree() lists them through python3-pyatspi (/usr/bin/python3). The
// AT-SPI bus starts on demand inside the session, in the same process
// group: the bus and what it started end with this object.
#pragma once

#include "child_process.h"
#include "temporary_directory.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// One accessible object as a screen reader sees it.
struct AccessibleNode {
    int depth = 0;    // 0 for the application
    std::string role; // AT-SPI's role name: "menu item", "list item", "push button", ...
    std::string name;
    std::vector<std::string> states; // "checked", "selected", "focused", "showing", ...

    bool Has(const std::string& state) const;
};

class AccessibilityBus {
public:
    // Starts the bus, logging into `logPath`; throws with its log if it
    // does not answer.
    explicit AccessibilityBus(const std::filesystem::path& logPath);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // What a Qt program needs to expose its widgets on this bus.
    Environment ProgramEnvironment() const;
    // The tree of the application named `application`, depth first; empty
    // when no such application is on the bus. Objects with a role in
    // `skipRoles` are listed without what they hold.
    std::vector<AccessibleNode> ReadTree(const std::string& application,
                                         const std::vector<std::string>& skipRoles = {}) const;

private:
    // The bus's runtime folder, where the AT-SPI bus puts its socket: a
    // shared default would let parallel runs meet on one bus.
    testsupport::TemporaryDirectory m_runtime{"corvale-a11y"};
    std::unique_ptr<ChildProcess> m_process;
    std::string m_address;
};

// The nodes directly inside `nodes[parent]`.
std::vector<AccessibleNode> ChildrenOf(const std::vector<AccessibleNode>& nodes, std::size_t parent);

} // namespace e2e
