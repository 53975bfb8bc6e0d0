// The real program run in-process, through its static application object
// and the framework's entry point: a scenario runs once the message loop
// runs, and then the main window is closed as Exit would. Message boxes are
// recorded instead of shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CMainFrame;

namespace desktoptest {

struct ProgramRun {
    int status = -1;
    bool scenarioRan = false;
    std::vector<std::string> messages; // every message box's text, in order
};

ProgramRun RunCorvale(const std::vector<std::string>& arguments, const std::function<void()>& scenario);

// The running program's main window; null outside a run.
CMainFrame* MainFrame();

// Lets queued work (drops, handed-off requests) run.
void ProcessQueuedEvents();

} // namespace desktoptest
