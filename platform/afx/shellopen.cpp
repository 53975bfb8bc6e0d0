// The application's side of shell requests: a later start hands its open
// or print request to the running program, and the running program carries
// it out.
#include "app.h"

#include "cmdline.h"
#include "docmanager.h"
#include "doctemplate.h"
#include "frame.h"
#include "resources.h"
#include "singleinstance.h"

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

bool CWinApp::HandOffShellRequest()
{
    afx::ShellRequest request;
    const std::string channel = ChannelPath();
    return CommandLineRequest(request) && !channel.empty() && afx::TryHandOff(request, channel);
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

// Of two starts racing, the one that finds the channel taken hands its
// request over too, and its run ends before its window shows.
void CWinApp::EnableShellOpen()
{
    const std::string channel = ChannelPath();
    if (channel.empty())
        return;
    m_pShellServer = std::make_unique<afx::CSingleInstanceServer>(channel);
    const auto listening =
        m_pShellServer->Listen([this](const afx::ShellRequest& request) { OnShellRequest(request); });
    if (listening != afx::CSingleInstanceServer::ListenResult::AnotherInstanceRuns)
        return;
    m_pShellServer.reset();
    afx::ShellRequest request;
    if (CommandLineRequest(request) && afx::TryHandOff(request, channel)) {
        m_bHandedOff = true;
        m_nCmdShow = SW_HIDE;
    }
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
