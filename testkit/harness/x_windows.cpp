/*
 * Asks command-line tools about the windows of an X server and parses what they print. Searching
 * and waiting share one path: the wait repeats the search until it finds something. A search
 * without a match is a normal, empty result, whereas the geometry and title queries go through
 * RunChecked.
 */
#include "testkit/harness/x_windows.h"

#include <chrono>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

std::string Id(WindowId window)
{
    return std::to_string(window);
}

} // namespace

std::vector<WindowId> FindWindows(const XServer& server, const std::string& titlePattern)
{
    // xdotool answers 1 when nothing matches: not an error here.
    const auto result =
        RunCommand({"xdotool", "search", "--onlyvisible", "--name", titlePattern}, server.ClientEnvironment());
    std::vector<WindowId> windows;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        // Only lines made up wholly of digits count as window ids, so other output is skipped and
        // never reaches stoul.
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            windows.push_back(std::stoul(line));
    }
    return windows;
}

WindowId WaitForWindow(const XServer& server, const std::string& titlePattern, Seconds timeout,
                       const std::function<bool()>& stillHoping)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The search comes before both checks, so even a timeout of zero gets one look, and a window
    // that is already there wins over a `stillHoping` that says no.
    for (;;) {
        const auto windows = FindWindows(server, titlePattern);
        if (!windows.empty())
            return windows.front();
        if (stillHoping && !stillHoping())
            throw std::runtime_error("no window \"" + titlePattern + "\" will appear");
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("no window \"" + titlePattern + "\" appeared in time");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// xwininfo's absolute position is the client area's on the screen, with or
// without a window manager's frame around it (xdotool's is off by the
// frame under one).
WindowGeometry GetWindowGeometry(const XServer& server, WindowId window)
{
    const auto output = RunChecked({"xwininfo", "-id", Id(window)}, server.ClientEnvironment());
    std::map<std::string, int> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // Labels are indented, so the key starts at the first character that is not a space: "
        // Width: 640" is stored as "Width" with 640.
        const auto start = line.find_first_not_of(' ');
        try {
            values[line.substr(start, colon - start)] = std::stoi(line.substr(colon + 1));
        } catch (const std::exception&) {
            // a line that holds no number
        }
    }
    // A label that was not found reads as 0, because operator[] adds a missing key with that
    // value.
    return {values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"]};
}

std::string GetWindowTitle(const XServer& server, WindowId window)
{
    auto title = RunChecked({"xdotool", "getwindowname", Id(window)}, server.ClientEnvironment());
    // Removes just the one newline that ends the tool's output.
    if (!title.empty() && title.back() == '\n')
        title.pop_back();
    return title;
}

} // namespace e2e
