/*
 * Starts the program in a fixed order: the constructor installs the resources and names the sound
 * stream, then InitInstance registers the document type, builds the frame while the device opens
 * on another thread, takes that device and opens a file named on the command line. A step that
 * fails with FALSE keeps the window from being shown. AppSoundDevice hands out the pointer kept in
 * theApp.
 */
#include "app/corvale_app.h"

#include "afx/cmdline.h"
#include "afx/doctemplate.h"
#include "afx/messagebox.h"
#include "app/about_dlg.h"
#include "app/app_sound_device.h"
#include "app/child_frame.h"
#include "app/main_frame.h"
#include "docview/corvale_doc.h"
#include "docview/corvale_view.h"
#include "res/resource.h"
#include "res/resource_table.h"

#include <memory>

CCorvaleApp theApp;

IDirectSound* AppSoundDevice()
{
    return theApp.m_pDirectSound;
}

const AFX_MSGMAP* CCorvaleApp::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CCorvaleApp>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CCorvaleApp::OnAppAbout>(ID_APP_ABOUT),
        Map::Command<&CWinApp::OnFileOpen>(ID_FILE_OPEN),
    };
    // Chains to CWinApp's map, so a command with no entry here is looked up there.
    static constexpr AFX_MSGMAP map{&CWinApp::GetThisMessageMap, entries};
    return &map;
}

// The resources are in place before anything can load one.
// The sound stream is named before anything starts a thread: mixers show
// it as Corvale's, with the installed icon, as music.
CCorvaleApp::CCorvaleApp()
{
    afx::SetResources(&res::CorvaleResources());
    DirectSoundSetStreamProperties({"Corvale", "corvale", "music"});
}

BOOL CCorvaleApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    SetRegistryKey("Brackwell");
    LoadStdProfileSettings(4);

    AddDocTemplate(new CMultiDocTemplate(IDR_WAVETYPE, &CCorvaleDoc::classCCorvaleDoc, &CChildFrame::classCChildFrame,
                                         &CCorvaleView::classCCorvaleView));

    // The device opens while the frame is built; it is taken below, before
    // the window shows.
    m_deviceOpening.Begin();
    auto pMainFrame = std::make_unique<CMainFrame>();
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    // Until LoadFrame succeeds the unique_ptr owns the frame, so a failed load deletes it; from
    // here on m_pMainWnd is a plain pointer.
    m_pMainWnd = pMainFrame.release();

    // Comes after m_pMainWnd is set, since the cooperative level takes the frame's window handle,
    // and before a file is opened, since documents play on this device.
    if (!InitDirectSound())
        return FALSE;

    m_pMainWnd->DragAcceptFiles(TRUE);
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // A start without a file skips ProcessShellCommand, so no empty document is created.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && !ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

BOOL CCorvaleApp::InitDirectSound()
{
    if (m_deviceOpening.Take(&m_pDirectSound) != DS_OK) {
        AfxMessageBox("Error - DS - Create\nAudio cannot be used", MB_OK);
        return FALSE;
    }
    const HWND hWnd = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (m_pDirectSound->SetCooperativeLevel(hWnd, DSSCL_NORMAL) != DS_OK) {
        AfxMessageBox("Error - DS - SetCooperativeLevel", MB_OK);
        return FALSE;
    }
    return TRUE;
}

void CCorvaleApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
