/*
 * Runs the application from AfxWinMain to its teardown and carries out its file commands. The
 * CWinApp object registers itself when constructed; AfxWinMain then gives it the arguments, lets
 * it join an instance already running, makes sure a Qt application exists, and goes through
 * InitInstance, the event loop, ExitInstance and EndRun. The command line, the File menu, the
 * recent files and shell requests all open documents through OpenDocumentFile, which leaves the
 * work to the document manager.
 */
#include "afx/app.h"

#include "afx/cmdline.h"
#include "afx/commandids.h"
#include "afx/doc.h"
#include "afx/doctemplate.h"
#include "afx/frame.h"
#include "afx/resources.h"
#include "docmanager.h"
#include "filedialog.h"
#include "fontwarmup.h"
#include "instance/shellrequest.h"
#include "recentfilelist.h"
#include "recentfilemenu.h"
#include "sessionend.h"
#include "shellopen.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

const CRuntimeClass CWinApp::classCWinApp = CRuntimeClass::Named("CWinApp", &CCmdTarget::classCCmdTarget);

namespace {

CWinApp*& TheApp()
{
    // A local static is ready at its first use, so an application object defined as a global
    // elsewhere can register itself before main starts.
    static CWinApp* app = nullptr;
    return app;
}

} // namespace

CWinApp* AfxGetApp()
{
    return TheApp();
}

const AFX_MSGMAP* CWinApp::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CWinApp>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CWinApp::OnAppExit>(afx::ID_APP_EXIT),
        Map::CommandRange<&CWinApp::OnOpenRecentFile>(afx::ID_FILE_MRU_FILE1, afx::ID_FILE_MRU_FILE16),
        Map::UpdateCommandUI<&CWinApp::OnUpdateRecentFileMenu>(afx::ID_FILE_MRU_FILE1),
    };
    static constexpr AFX_MSGMAP map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_strAppName(lpszAppName ? lpszAppName : "")
    , m_pDocManager(std::make_unique<CDocManager>())
    , m_pShellOpen(std::make_unique<afx::CShellOpen>(*this))
{
    TheApp() = this;
}

CWinApp::~CWinApp()
{
    // An application object constructed later has taken over the registration, and must keep it
    // when an earlier one goes.
    if (TheApp() == this)
        TheApp() = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The recent files are written here because EndRun discards the list afterwards without saving
    // it.
    SaveStdProfileSettings();
    return m_nExitCode;
}

BOOL CWinApp::OnIdle(LONG)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->OnIdleUpdateCmdUI();
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    // The name is copied now: while m_strAppName is still empty, as it can be before BeginRun, the
    // profile name stays empty too, and LoadStdProfileSettings falls back on the application name.
    m_strProfileName = m_strAppName;
    QCoreApplication::setOrganizationName(QString::fromStdString(m_strRegistryKey));
    QCoreApplication::setApplicationName(QString::fromStdString(m_strProfileName));
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // With a maximum of 0 no list is left, and the other recent-file methods take a null list to
    // mean that the feature is off. SetRegistryKey has to come first, since its key and profile
    // name go into the new list.
    m_pRecentFileList.reset();
    if (nMaxMRU == 0)
        return;
    const std::string profile = m_strProfileName.empty() ? m_strAppName : m_strProfileName;
    m_pRecentFileList =
        std::make_unique<CRecentFileList>(afx::ProfileKey{m_strRegistryKey, profile}, afx::ID_FILE_MRU_FILE1,
                                          "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The manager takes ownership, so the template must come from new and the caller must not
    // delete it.
    m_pDocManager->AddDocTemplate(std::unique_ptr<CDocTemplate>(pTemplate));
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_pDocManager->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList && lpszPathName)
        m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::SaveAllModified()
{
    return m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // Entry 0 is the program itself. With three entries, index 1 is passed with last FALSE and
    // index 2 with last TRUE; a switch loses its first character on the way.
    for (std::size_t index = 1; index < m_arguments.size(); ++index) {
        const std::string& argument = m_arguments[index];
        const BOOL last = index + 1 == m_arguments.size();
        const bool flag = CCommandLineInfo::IsSwitch(argument);
        rCmdInfo.ParseParam(flag ? argument.c_str() + 1 : argument.c_str(), flag, last);
        if (flag && QString::fromStdString(argument.substr(1)).compare(QLatin1String("dde"), Qt::CaseInsensitive) == 0)
            m_bStartedByShell = TRUE;
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    // Print commands return FALSE even if the document opened, so a caller that ends on FALSE does
    // not go on to an interactive run. A command without a case here does nothing and returns
    // TRUE.
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: PrintDocument(rCmdInfo.m_strFileName); return FALSE;
    case CCommandLineInfo::FileDDE: m_bStartedByShell = TRUE; return TRUE;
    case CCommandLineInfo::AppUnregister:
        // Removing the desktop registration is not offered: the run ends.
        return FALSE;
    default: return TRUE;
    }
}

// Printing opens the document (so that it could be printed) and closes it
// again if it was not open before; this framework prints nothing.
void CWinApp::PrintDocument(const std::string& path)
{
    // The count tells a newly opened document from one that was open already: going from 2 to 3
    // means this call opened it and closes it again, while staying at 2 leaves the user's document
    // alone.
    const int openBefore = m_pDocManager->GetOpenDocumentCount();
    CDocument* document = OpenDocumentFile(path.c_str());
    if (document && m_pDocManager->GetOpenDocumentCount() > openBefore)
        document->OnCloseDocument();
}

void CWinApp::EnableShellOpen()
{
    // InitInstance is the place to call this, because AfxWinMain releases an unserved channel as
    // soon as InitInstance has succeeded.
    m_pShellOpen->Serve();
}

void CWinApp::OnShellRequest(const instance::ShellRequest& request)
{
    switch (request.kind) {
    case instance::ShellRequestKind::Open:
        // Once a file is opened for the user, the run counts as an ordinary one, and a later print
        // request no longer closes the main window.
        m_bStartedByShell = FALSE;
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            frame->ActivateFrame();
        OpenDocumentFile(request.path.c_str());
        break;
    case instance::ShellRequestKind::Print:
    case instance::ShellRequestKind::PrintTo:
        PrintDocument(request.path);
        if (m_bStartedByShell && m_pMainWnd)
            m_pMainWnd->SendMessage(WM_CLOSE);
        break;
    case instance::ShellRequestKind::DdeOnly: break;
    }
}

void CWinApp::OnFileOpen()
{
    afx::OpenFileRequest request{"Open", {}};
    for (const auto& docTemplate : m_pDocManager->GetTemplates()) {
        std::string filter;
        // A template without a filter string adds no entry. The entry for all files comes last, so
        // the dialog has at least one filter.
        if (docTemplate->GetDocString(filter, CDocTemplate::filterName))
            request.filters.push_back(filter);
    }
    request.filters.push_back("All Files (*.*)");
    const std::optional<std::string> path =
        afx::ShowOpenFileDialog(request, m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr);
    if (path)
        OpenDocumentFile(path->c_str());
}

void CWinApp::OnAppExit()
{
    // Closing goes through the main window's own WM_CLOSE handling instead of stopping the event
    // loop directly.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// An entry that no longer opens leaves the list.
void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return;
    // The IDs run on from the first entry's, so ID_FILE_MRU_FILE1 + 2 gives index 2, the third
    // file. The command range covers 16 IDs whatever the list holds, hence the size check.
    const int index = static_cast<int>(nID - afx::ID_FILE_MRU_FILE1);
    if (index >= m_pRecentFileList->GetSize())
        return;
    // A copy, so that the name stays good if opening the document changes the list.
    const std::string path = (*m_pRecentFileList)[index];
    if (!path.empty() && !OpenDocumentFile(path.c_str()))
        m_pRecentFileList->Remove(index);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    afx::UpdateRecentFileMenu(*m_pRecentFileList, *pCmdUI);
}

void CWinApp::BeginRun(int argc, char** argv)
{
    m_arguments.assign(argv, argv + argc);
    // The name given to the constructor wins, then the title in the resources, then the program's
    // file name without its extension: "/opt/mixer.bin" gives "mixer".
    if (m_strAppName.empty())
        m_strAppName = afx::LoadString(afx::AFX_IDS_APP_TITLE);
    if (m_strAppName.empty() && argc > 0)
        m_strAppName = std::filesystem::path(argv[0]).stem().string();
    // The version record's product version is the application's version.
    QCoreApplication::setApplicationVersion(QString::fromStdString(afx::Resources().version.productVersion));
    m_bStartedByShell = FALSE;
    m_nExitCode = 0;
}

// Whatever the run left is taken down, so that the object could run again.
void CWinApp::EndRun()
{
    if (m_pMainWnd) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            frame->BeginClosingAll();
        CloseAllDocuments(TRUE);
        // Closing the documents may already have cleared m_pMainWnd, so it is tested again.
        if (m_pMainWnd)
            m_pMainWnd->DestroyWindow();
    }
    m_pMainWnd = nullptr;
    m_pShellOpen->Reset();
    m_pRecentFileList.reset();
    // A fresh manager holds no templates, so the next run's InitInstance can add its own without
    // doubling them.
    m_pDocManager = std::make_unique<CDocManager>();
    // The event loop has ended, so objects waiting for deleteLater have to be deleted here
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "The program has no application object.\n");
        return EXIT_FAILURE;
    }

    app->BeginRun(argc, argv);
    // Information goes to stdout before any Qt application exists, so it needs no display.
    if (const std::string information = afx::CommandLineInformation(app->m_arguments, app->m_strAppName);
        !information.empty()) {
        std::fputs(information.c_str(), stdout);
        return EXIT_SUCCESS;
    }
    // A start that only hands a file over ends here, before it connects to
    // the display: any number of them can come at once. A start told to end
    // meanwhile ends here too, unless it has become the instance: that one
    // starts up and then ends as the session does, so that its own file
    // still reaches the recent files.
    afx::CSessionEndWatch sessionEnd;
    const afx::CShellOpen::JoinResult joined = app->m_pShellOpen->JoinRunningInstance();
    if (joined != afx::CShellOpen::JoinResult::Run || (afx::IsSessionEnding() && !app->m_pShellOpen->IsTheInstance())) {
        app->EndRun();
        return joined == afx::CShellOpen::JoinResult::Busy ? EXIT_FAILURE : EXIT_SUCCESS;
    }

    const afx::CFontWarmUp fontWarmUp;
    // Tests make their own Qt application first; a program gets one here.
    std::unique_ptr<QApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QApplication>(argc, argv);
    // Qt would otherwise end the loop by itself when the last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A session end noticed before this point is caught by the IsSessionEnding checks before and
    // after. The callback keeps a plain pointer, so the application object must outlive
    // sessionEnd.
    sessionEnd.Watch([app] { app->m_pShellOpen->OnSessionEnd(); });

    int result = EXIT_FAILURE;
    // If InitInstance fails, the loop is skipped and the result stays EXIT_FAILURE, whatever
    // ExitInstance returns.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
    } else {
        app->m_pShellOpen->ReleaseUnservedChannel();
        app->m_pShellOpen->PostOwnShellRequest();
        if (afx::IsSessionEnding())
            app->m_pShellOpen->OnSessionEnd();
        else
            app->m_nExitCode = QApplication::exec();
        app->m_pShellOpen->Close();
        result = app->ExitInstance();
    }
    // The Qt application made above is still alive here, as the teardown of windows needs it.
    app->EndRun();
    return result;
}
