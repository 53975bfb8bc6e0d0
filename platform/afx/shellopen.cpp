// The application's side of shell requests: a later start hands its open
// or print request to the running program, and the running program carries
// it out.
#include "afx/app.h"

#include "afx/cmdline.h"
#include "docmanager.h"
#include "afx/doctemplate.h"
#include "afx/frame.h"
#include "afx/resources.h"
#include "sessionend.h"
#include "singleinstance.h"
#include "singleinstanceserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cctype>

namespace {

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string CWinApp::ChannelPath() const
{
    return afx::ShellChannelPath(Lowercase(m_strAppName));
}

bool CWinApp::CommandLineRequest(afx::ShellRequest& request)
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    const std::string path =
        info.m_strFileName.empty() ? std::string() : afx::AbsolutePathFrom(info.m_strFileName, QDir::currentPath().toStdString());
    request = {};
    request.startedWithDde = m_bStartedByShell;
    request.path = path;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileOpen:
        request.kind = afx::ShellRequestKind::Open;
        return true;
    case CCommandLineInfo::FilePrint:
        request.kind = afx::ShellRequestKind::Print;
        return true;
    case CCommandLineInfo::FilePrintTo:
        request.kind = afx::ShellRequestKind::PrintTo;
        request.printer = info.m_strPrinterName;
        request.driver = info.m_strDriverName;
        request.port = info.m_strPortName;
        return true;
    case CCommandLineInfo::FileDDE:
        request.kind = path.empty() ? afx::ShellRequestKind::DdeOnly : afx::ShellRequestKind::Open;
        return true;
    default:
        return false;
    }
}

bool CWinApp::JoinRunningInstance()
{
    afx::ShellRequest request;
    const bool carriesRequest = CommandLineRequest(request);
    afx::HandOffPatience patience;
    patience.stop = afx::IsSessionEnding;
    afx::InstanceJoin join = afx::JoinRunningInstance(ChannelPath(), carriesRequest ? &request : nullptr, patience);
    if (join.outcome == afx::InstanceJoin::Outcome::HandedOff)
        return true;
    m_pJoinedChannel = std::move(join.channel);
    return false;
}

// As the shell would after starting the program for a request: a start
// with /dde carries out its own open or print once the loop runs.
void CWinApp::PostOwnShellRequest()
{
    afx::ShellRequest request;
    if (!m_bStartedByShell || !CommandLineRequest(request) || request.kind == afx::ShellRequestKind::DdeOnly)
        return;
    QTimer::singleShot(0, qApp, [this, request] { OnShellRequest(request); });
}

// Serves the channel this start joined with: as the instance, or, when
// another one has it, to take it over once that one is gone.
void CWinApp::EnableShellOpen()
{
    if (!m_pJoinedChannel)
        return;
    m_pShellServer = std::make_unique<afx::CSingleInstanceServer>(m_pJoinedChannel->Path());
    m_pShellServer->Serve(std::move(m_pJoinedChannel),
                          [this](const afx::ShellRequest& request) { OnShellRequest(request); });
}

// Files handed over just before the session ended still reach the recent
// files, as long as that does not hold up the end.
void CWinApp::OnSessionEnd()
{
    constexpr int kHandedOverBudgetMs = 500;
    if (m_pShellServer)
        m_pShellServer->Finish(kHandedOverBudgetMs);
}

void CWinApp::OnShellRequest(const afx::ShellRequest& request)
{
    switch (request.kind) {
    case afx::ShellRequestKind::Open:
        m_bStartedByShell = FALSE;
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            frame->ActivateFrame();
        OpenDocumentFile(request.path.c_str());
        break;
    case afx::ShellRequestKind::Print:
    case afx::ShellRequestKind::PrintTo:
        PrintDocument(request.path);
        if (m_bStartedByShell && m_pMainWnd)
            m_pMainWnd->SendMessage(WM_CLOSE);
        break;
    case afx::ShellRequestKind::DdeOnly:
        break;
    }
}
