/*
 * Turns each input action into one xdotool command line and runs it through RunChecked in the
 * server's client environment. Steps that belong together, such as move, pause and press, are
 * chained in a single argument list, so one xdotool process performs them in order.
 */
#include "testkit/harness/input.h"

#include <algorithm>

namespace e2e {

namespace {

// Between the steps of a drag, so that the program sees each one.
const std::string kStepPause = "0.03";

std::vector<std::string> MoveArgs(Point at)
{
    // No --sync: xdotool waits forever when the pointer is already there.
    // Events reach the server in order anyway.
    return {"mousemove", std::to_string(at.x), std::to_string(at.y)};
}

void Append(std::vector<std::string>& args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
}

} // namespace

Input::Input(const XServer& server) : m_environment(server.ClientEnvironment()) {}

void Input::Run(const std::vector<std::string>& xdotoolArgs) const
{
    std::vector<std::string> args{"xdotool"};
    Append(args, xdotoolArgs);
    RunChecked(args, m_environment);
}

void Input::Focus(WindowId window) const
{
    Run({"windowfocus", "--sync", std::to_string(window)});
}

void Input::Key(const std::string& keys) const
{
    Run({"key", "--delay", "30", keys});
}

void Input::KeyRepeated(const std::string& key, int count) const
{
    std::vector<std::string> args = {"key", "--delay", "5"};
    // `count` must not be negative: the cast would make it a huge size.
    args.insert(args.end(), static_cast<std::size_t>(count), key);
    Run(args);
}

void Input::Type(const std::string& text) const
{
    Run({"type", "--delay", "30", text});
}

void Input::MoveTo(Point at) const
{
    Run(MoveArgs(at));
}

void Input::Click(Point at, int button) const
{
    auto args = MoveArgs(at);
    Append(args, {"sleep", kStepPause, "click", std::to_string(button)});
    Run(args);
}

void Input::Drag(Point from, Point to, int steps) const
{
    auto args = MoveArgs(from);
    Append(args, {"sleep", kStepPause, "mousedown", "1"});
    // At least one step, so that the pointer reaches `to` before the release and the division
    // below has no zero divisor.
    steps = std::max(steps, 1);
    for (int step = 1; step <= steps; ++step) {
        // Multiplied before it is divided, so rounding does not add up and the last step lands
        // exactly on `to`: x from 10 to 25 in 4 steps gives 13, 17, 21, 25.
        const Point at{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
        Append(args, {"sleep", kStepPause});
        Append(args, MoveArgs(at));
    }
    Append(args, {"sleep", kStepPause, "mouseup", "1"});
    Run(args);
}

} // namespace e2e
