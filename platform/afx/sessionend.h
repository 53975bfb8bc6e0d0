// The end of the user's session, as this platform announces it: logging out
// or shutting down asks each program to end with SIGTERM, a closing
// terminal with SIGHUP, Ctrl+C with SIGINT. While a CSessionEndWatch lives,
// such a signal ends the program promptly in whatever state it is: from then
// on IsSessionEnding() holds and message boxes show no more, onEnd runs (the
// application lets go of its single-instance channel), the modal loops that
// are up close as if cancelled, and the message loop ends, or never starts
// when start-up is still under way. ExitInstance then still stores the
// profile and the documents are closed without questions, as the framework
// does on Windows when the session ends.
#pragma once

#include <functional>
#include <memory>

namespace afx {

class CSessionEndWatch {
public:
    explicit CSessionEndWatch(std::function<void()> onEnd = {});
    ~CSessionEndWatch();
    CSessionEndWatch(const CSessionEndWatch&) = delete;
    CSessionEndWatch& operator=(const CSessionEndWatch&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Whether a termination signal has come while a watch lives.
bool IsSessionEnding();

} // namespace afx
