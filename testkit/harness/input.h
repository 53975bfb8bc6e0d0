// Real input events on a private X server, as a person would make them:
// keys, clicks and drags at screen coordinates (MDI children and controls
// are no X windows of their own). With no window manager, keys go to the
// window given focus with Focus().
#pragma once

#include "testkit/harness/x_server.h"
#include "testkit/harness/x_windows.h"

#include <string>
#include <vector>

namespace e2e {

class Input {
public:
    explicit Input(const XServer& server);

    // Gives `window` the keyboard focus and waits until it has it.
    void Focus(WindowId window) const;
    // One key or chord in xdotool's names: "Return", "ctrl+o", "alt+f".
    void Key(const std::string& keys) const;
    // The same key `count` times over.
    void KeyRepeated(const std::string& key, int count) const;
    void Type(const std::string& text) const;
    void MoveTo(Point at) const;
    void Click(Point at, int button = 1) const;
    // Press at `from`, move there in `steps` steps, release at `to`.
    void Drag(Point from, Point to, int steps = 8) const;

private:
    void Run(const std::vector<std::string>& xdotoolArgs) const;

    Environment m_environment;
};

} // namespace e2e
