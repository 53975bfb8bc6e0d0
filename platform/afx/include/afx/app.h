// CWinApp: the application object, and the framework's entry point.
//
// A program defines exactly one object of a class derived from CWinApp, at
// namespace scope. AfxWinMain (called from main) makes the Qt application,
// runs the object's InitInstance, and then either ends the program (FALSE:
// the main window, if any, is destroyed and the exit status is non-zero) or
// runs the message loop until the main window is destroyed or the session
// ends (sessionend.h), and then ExitInstance, whose result is the exit
// status.
//
// Before any of that, a start with a shell request joins the running
// instance (singleinstance.h): one that hands its request over ends there,
// without making a Qt application or connecting to the display. "--help"
// and "--version" print their text and end the run there too.
//
// The application object is the last stop of the command route. It keeps
// the document templates (through its CDocManager), the recent-file list in
// the profile that SetRegistryKey names ("$XDG_CONFIG_HOME/<registry
// key>/<application title>.conf", the title being string AFX_IDS_APP_TITLE,
// in the INI form QSettings reads, written safely by files/profilefile.h),
// and the channel through which a later start hands its shell request
// (open, print) to the running program.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/styles.h"
#include "afx/wnd.h"

#include <memory>
#include <string>
#include <vector>

class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;

namespace afx {
class CShellOpen;
} // namespace afx
namespace instance {
struct ShellRequest;
} // namespace instance

class CWinApp : public CCmdTarget {
public:
    static const CRuntimeClass classCWinApp;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCWinApp; }

    // lpszAppName null: the title is string AFX_IDS_APP_TITLE, read when
    // the program starts.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Updates the main window's bars; the frame has it run after the events
    // that change them (CFrameWnd::DelayUpdateCmdUI).
    virtual BOOL OnIdle(LONG lCount);

    // The profile: HKEY_CURRENT_USER\Software\<key>\<title> on Windows,
    // "$XDG_CONFIG_HOME/<key>/<title>.conf" here (files/profilefile.h).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Reads the recent-file list of nMaxMRU entries (0: none).
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    // Takes ownership of the template.
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocManager& GetDocManager() const { return *m_pDocManager; }
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);

    // The arguments the program started with (the program's name first).
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out a parsed request: open, print (the document opens, nothing
    // prints, and it closes again), or nothing. FALSE ends the program.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // Serves the channel on which later starts hand over their shell
    // requests, and registers the document types with the desktop.
    void EnableShellOpen();
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    // Carries out a shell request from a later start (or this one's /dde).
    virtual void OnShellRequest(const instance::ShellRequest& request);

    // Command handlers the framework offers: a program binds ID_FILE_OPEN
    // to OnFileOpen in its map; Exit and the recent files are bound here.
    void OnFileOpen();
    void OnAppExit();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    std::string m_strAppName;
    std::string m_strRegistryKey;
    std::string m_strProfileName;
    std::vector<std::string> m_arguments;
    // Set by /dde on the command line: the shell started this run for a
    // request, and a shell print ends it again; an open makes it the user's.
    BOOL m_bStartedByShell = FALSE;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

protected:
    // Three-dimensional dialog controls: Qt's styles always draw them so.
    void Enable3dControlsStatic() {}

    // The message loop's result, which ExitInstance returns.
    int m_nExitCode = 0;

private:
    friend int AfxWinMain(int argc, char** argv);
    void BeginRun(int argc, char** argv);
    void EndRun();
    void PrintDocument(const std::string& path);

    std::unique_ptr<CDocManager> m_pDocManager;
    // The channel from later starts and this start's own shell request.
    std::unique_ptr<afx::CShellOpen> m_pShellOpen;
};

// The one application object.
CWinApp* AfxGetApp();

// The framework's entry point.
int AfxWinMain(int argc, char** argv);

// Hosting of OLE controls: there are none on this platform to host.
inline void AfxEnableControlContainer() {}
