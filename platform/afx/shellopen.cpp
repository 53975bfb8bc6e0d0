/*
 * Carries an application's shell requests between starts: the command line becomes a request, the
 * join either hands it to a running program or yields a channel, and serving feeds later requests
 * to CWinApp::OnShellRequest. The channel sits in m_pJoinedChannel from the join until Serve moves
 * it into the server, or until it is released or reset. JoinRunningInstance therefore has to come
 * before Serve, and calls that find no channel or server do nothing.
 */
#include "shellopen.h"

#include "afx/app.h"
#include "afx/cmdline.h"
#include "instance/instancechannel.h"
#include "instance/shellrequest.h"
#include "instance/singleinstance.h"
#include "instance/singleinstanceserver.h"
#include "modalloop.h"
#include "sessionend.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

afx::CShellOpen::CShellOpen(CWinApp& app) : m_app(app) {}

// Defined here because the header only forward-declares the channel and server classes, and
// unique_ptr needs their full types to destroy them.
afx::CShellOpen::~CShellOpen() = default;

std::string afx::CShellOpen::ChannelPath() const
{
    // Lowercasing makes names that differ only in case, such as Corvale and CORVALE, meet on one
    // channel.
    return instance::ShellChannelPath(Lowercase(m_app.m_strAppName));
}

bool afx::CShellOpen::CommandLineRequest(instance::ShellRequest& request)
{
    CCommandLineInfo info;
    m_app.ParseCommandLine(info);
    const std::string path = info.m_strFileName.empty()
                                 ? std::string()
                                 : instance::AbsolutePathFrom(info.m_strFileName, QDir::currentPath().toStdString());
    request = {};
    request.startedWithDde = m_app.m_bStartedByShell;
    request.path = path;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileOpen: request.kind = instance::ShellRequestKind::Open; return true;
    case CCommandLineInfo::FilePrint: request.kind = instance::ShellRequestKind::Print; return true;
    case CCommandLineInfo::FilePrintTo:
        request.kind = instance::ShellRequestKind::PrintTo;
        request.printer = info.m_strPrinterName;
        request.driver = info.m_strDriverName;
        request.port = info.m_strPortName;
        return true;
    case CCommandLineInfo::FileDDE:
        // The shell's switch together with a file name is an ordinary open; without one there is
        // no document to act on.
        request.kind = path.empty() ? instance::ShellRequestKind::DdeOnly : instance::ShellRequestKind::Open;
        return true;
    default: return false;
    }
}

afx::CShellOpen::JoinResult afx::CShellOpen::JoinRunningInstance()
{
    instance::ShellRequest request;
    const bool carriesRequest = CommandLineRequest(request);
    instance::HandOffPatience patience;
    patience.stop = IsSessionEnding;
    instance::InstanceJoin join =
        instance::JoinRunningInstance(ChannelPath(), carriesRequest ? &request : nullptr, patience);
    switch (join.outcome) {
    case instance::InstanceJoin::Outcome::HandedOff: return JoinResult::HandedOff;
    case instance::InstanceJoin::Outcome::Busy:
        std::fprintf(stderr, "%s: the running program has too many files waiting to open; %s was not handed over\n",
                     Lowercase(m_app.m_strAppName).c_str(), request.path.c_str());
        return JoinResult::Busy;
    case instance::InstanceJoin::Outcome::First:
    case instance::InstanceJoin::Outcome::Alone: break;
    }
    m_pJoinedChannel = std::move(join.channel);
    return JoinResult::Run;
}

// Serve moves the channel away, so this has to be asked between the join and Serve; afterwards it
// answers false.
bool afx::CShellOpen::IsTheInstance() const
{
    return m_pJoinedChannel && m_pJoinedChannel->IsListening();
}

void afx::CShellOpen::PostOwnShellRequest()
{
    instance::ShellRequest request;
    if (!m_app.m_bStartedByShell || !CommandLineRequest(request) || request.kind == instance::ShellRequestKind::DdeOnly)
        return;
    CWinApp& app = m_app;
    // The callback runs after this function has returned, so it holds its own copy of the request
    // and a reference to the application, not to locals.
    QTimer::singleShot(0, qApp, [&app, request] { app.OnShellRequest(request); });
}

void afx::CShellOpen::Serve()
{
    if (!m_pJoinedChannel)
        return;
    // The path is read in a statement of its own, before the next one moves the channel away.
    m_pShellServer =
        std::make_unique<instance::CSingleInstanceServer>(m_pJoinedChannel->Path(), [] { return !InModalLoop(); });
    CWinApp& app = m_app;
    m_pShellServer->Serve(std::move(m_pJoinedChannel),
                          [&app](const instance::ShellRequest& request) { app.OnShellRequest(request); });
}

void afx::CShellOpen::ReleaseUnservedChannel()
{
    m_pJoinedChannel.reset();
}

// Files handed over just before the session ended still reach the recent
// files, as long as that does not hold up the end.
void afx::CShellOpen::OnSessionEnd()
{
    constexpr int kHandedOverBudgetMs = 500;
    if (m_pShellServer)
        m_pShellServer->Finish(kHandedOverBudgetMs);
}

void afx::CShellOpen::Close()
{
    if (m_pShellServer)
        m_pShellServer->Close();
}

void afx::CShellOpen::Reset()
{
    m_pShellServer.reset();
    m_pJoinedChannel.reset();
}
