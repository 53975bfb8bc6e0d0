// The end of the user's session, as this platform announces it: logging out
// or shutting down asks each program to end with SIGTERM, a closing
// terminal with SIGHUP, Ctrl+C with SIGINT. While a CSessionEndWatch lives,
// such a signal ends the message loop once the work already queued is done;
// ExitInstance then still stores the profile and the documents are closed
// without questions, as the framework does on Windows when the session ends.
#pragma once

#include <memory>

namespace afx {

class CSessionEndWatch {
public:
    CSessionEndWatch();
    ~CSessionEndWatch();
    CSessionEndWatch(const CSessionEndWatch&) = delete;
    CSessionEndWatch& operator=(const CSessionEndWatch&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace afx
