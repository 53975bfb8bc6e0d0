// Runs the real program in-process: its static application object through
// AfxWinMain, with a scenario executed once the message loop runs, after
// which the main window is closed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace apptest {

// Returns the exit status; scenarioRan tells whether the loop ever ran.
int RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& scenario,
               bool* scenarioRan = nullptr);

} // namespace apptest
