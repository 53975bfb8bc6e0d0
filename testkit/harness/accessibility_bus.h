// What a screen reader finds in the program: a private D-Bus session bus
// on which the program publishes its accessibility tree (AT-SPI, the
// registry starting on demand), read and used through python3-pyatspi
// (atspi_client.py, run by /usr/bin/python3) as a screen reader does.
#pragma once

#include "testkit/files/temporary_directory.h"
#include "testkit/harness/child_process.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e {

// One object of the tree: its role, name, value ("current [min..max step
// s]" for a slider, "checked" or "unchecked" for a check box), description
// and states ("checked", "selected", "showing", ...), and how deep it is.
struct AccessibleObject {
    int depth = 0;
    std::string role;
    std::string name;
    std::string value;
    std::string description;
    std::vector<std::string> states;

    bool Has(const std::string& state) const;
};

class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // What a program needs to publish its tree here: the bus's address and
    // Qt's switch that publishes it without a screen reader running.
    Environment ClientEnvironment() const;

    // The tree of the application named `application`, once it holds an
    // object of `role` named `name`; throws when it never does.
    std::vector<AccessibleObject> TreeOnceItHolds(const std::string& application, const std::string& role,
                                                  const std::string& name) const;
    // The tree as it is now; empty while the application is not on the bus.
    std::vector<AccessibleObject> Tree(const std::string& application) const;
    // Sets the slider named `name` to `value`, as a screen reader does.
    void SetSliderValue(const std::string& application, const std::string& name, double value) const;

private:
    CommandResult RunClient(const std::vector<std::string>& args) const;

    testkit::TemporaryDirectory m_folder;
    std::unique_ptr<ChildProcess> m_bus;
};

// The objects of `tree` with `role` and `name`.
std::vector<AccessibleObject> Find(const std::vector<AccessibleObject>& tree, const std::string& role,
                                   const std::string& name);
// The objects directly inside `tree[parent]`.
std::vector<AccessibleObject> ChildrenOf(const std::vector<AccessibleObject>& tree, std::size_t parent);

} // namespace e2e
