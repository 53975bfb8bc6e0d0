// The application's side of shell requests: a later start hands its open
// or print request to the running program (singleinstance.h), and the
// running program serves the channel they come through
// (singleinstanceserver.h) and carries each request out through
// CWinApp::OnShellRequest.
//
// CWinApp owns one CShellOpen for the whole run; AfxWinMain drives it:
// JoinRunningInstance before there is a display connection, Serve once the
// program has started (CWinApp::EnableShellOpen), Close as the message loop
// ends.
#pragma once

#include <memory>
#include <string>

class CWinApp;

namespace instance {
class CInstanceChannel;
class CSingleInstanceServer;
struct ShellRequest;
} // namespace instance

namespace afx {

class CShellOpen {
public:
    explicit CShellOpen(CWinApp& app);
    ~CShellOpen();
    CShellOpen(const CShellOpen&) = delete;
    CShellOpen& operator=(const CShellOpen&) = delete;

    enum class JoinResult {
        Run,       // this start runs: as the instance, or alone
        HandedOff, // the running instance took this start's request
        Busy,      // the running instance has too many requests waiting:
                   // this start's was not handed over (said on standard error)
    };
    // Joins the running instance; the run ends unless the result is Run.
    JoinResult JoinRunningInstance();
    // Whether this start holds the listening channel: it is the instance.
    bool IsTheInstance() const;
    // Serves the channel this start joined with: as the instance, or, when
    // another one has it, to take it over once that one is gone.
    void Serve();
    // A channel the program does not serve is let go of, for the next start
    // to take.
    void ReleaseUnservedChannel();
    // As the shell would after starting the program for a request: a start
    // with /dde carries out its own open or print once the loop runs.
    void PostOwnShellRequest();
    // The session ends (sessionend.h): files handed over just before still
    // reach the program, as long as that does not hold up the end.
    void OnSessionEnd();
    // Later starts find the channel free while the documents close.
    void Close();
    // Lets go of the channel and the server, for the next run.
    void Reset();

private:
    // The shell request this start's command line carries, if any.
    bool CommandLineRequest(instance::ShellRequest& request);
    std::string ChannelPath() const;

    CWinApp& m_app;
    // The channel this start joined with, until Serve serves it.
    std::unique_ptr<instance::CInstanceChannel> m_pJoinedChannel;
    std::unique_ptr<instance::CSingleInstanceServer> m_pShellServer;
};

} // namespace afx
