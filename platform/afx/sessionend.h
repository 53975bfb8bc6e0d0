// The end of the user's session, as this platform announces it: logging out
// or shutting down asks each program to end with SIGTERM, a closing
// terminal with SIGHUP, Ctrl+C with SIGINT. From the moment a
// CSessionEndWatch is made, such a signal is noted: IsSessionEnding() holds
// from then on, message boxes show no more, and a start waiting for the
// running instance stops waiting. Once the watch also watches from the
// event loop (Watch), the signal ends the program promptly in whatever state
// it is: onEnd runs (the application lets go of its single-instance
// channel), the modal loops that are up close as if cancelled, and the
// message loop ends (a program still starting up never enters it).
// ExitInstance then still stores the profile and the documents are closed
// without questions, as the framework does on Windows when the session ends.
#pragma once

#include <functional>
#include <memory>

namespace afx {

class CSessionEndWatch {
public:
    CSessionEndWatch();
    ~CSessionEndWatch();
    CSessionEndWatch(const CSessionEndWatch&) = delete;
    CSessionEndWatch& operator=(const CSessionEndWatch&) = delete;

    // Needs the Qt application; a signal noted before is acted on at the
    // first pass of the event loop.
    void Watch(std::function<void()> onEnd);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Whether a termination signal has come while a watch lives.
bool IsSessionEnding();

} // namespace afx
