/*
 * Runs the whole program inside the calling process. RunCorvale builds an argv, arms a zero-delay
 * timer and enters AfxWinMain, whose message loop fires the timer and so calls the scenario;
 * closing the main window afterwards lets AfxWinMain return. The scenario drives the program
 * through the other functions here, which look at theApp and hand back what they find there, or
 * null or an empty list. Recorded messages live in the ProgramRun of the innermost run, reached
 * through g_running.
 */
#include "testkit/program/corvale_program.h"

#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "docview/corvale_doc.h"
#include "docview/corvale_view.h"

#include "afx/doctemplate.h"
#include "afx/mdichild.h"
#include "afx/messagebox.h"
#include "platform/afx/docmanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <utility>

namespace testkit {

namespace {

// OpenAL Soft reads its backend choice once, at its first use in the
// process, which may be a test's offline device: choose before main runs,
// keeping a backend the test was started with.
[[maybe_unused]] const bool kNullOutputChosen = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Points at a local of the RunCorvale call under way and owns nothing; null when no run is active.
ProgramRun* g_running = nullptr;

// Records each message box into the run, then answers it as the handler
// installed before would.
class MessageRecording {
public:
    // The handler captures this object and the run by reference, so the object must stay at one
    // address (hence no copying) and the run must outlive it.
    explicit MessageRecording(ProgramRun& run)
        : m_previous(afx::SetMessageBoxHandler([this, &run](const std::string& text, UINT nType) {
            run.messages.push_back(text);
            return m_previous ? m_previous(text, nType) : IDOK;
        }))
    {
    }
    // Restoring in the destructor also covers an exception leaving AfxWinMain, and lets nested
    // recordings unwind in reverse order.
    ~MessageRecording() { afx::SetMessageBoxHandler(std::move(m_previous)); }
    MessageRecording(const MessageRecording&) = delete;
    MessageRecording& operator=(const MessageRecording&) = delete;

private:
    afx::MessageBoxHandler m_previous;
};

} // namespace

ProgramRun RunCorvale(const std::vector<std::string>& arguments, const std::function<void()>& scenario)
{
    return RunCorvale(arguments, nullptr, scenario);
}

ProgramRun RunCorvale(const std::vector<std::string>& arguments, IDirectSound* documentsDevice,
                      const std::function<void()>& scenario)
{
    // argv points into these strings, so storage must not grow or change once the pointers are
    // taken.
    std::vector<std::string> storage{"corvale"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    // The closing null is not counted in argc: one argument gives argc 2 and three entries in
    // argv.
    argv.push_back(nullptr);

    ProgramRun run;
    // The outer run is kept so that a nested call can hand the recording back to it on return.
    ProgramRun* const outer = std::exchange(g_running, &run);
    {
        const MessageRecording recording(run);
        QTimer start;
        start.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, [&] {
            run.scenarioRan = true;
            // The device is swapped around the scenario alone. Its documents are closed and their
            // deferred deletions delivered while documentsDevice is still in place, before the
            // program's own device returns.
            if (documentsDevice) {
                IDirectSound* const programDevice = std::exchange(theApp.m_pDirectSound, documentsDevice);
                scenario();
                theApp.CloseAllDocuments(FALSE);
                PumpEvents();
                theApp.m_pDirectSound = programDevice;
            } else {
                scenario();
            }
            if (CWnd* mainWindow = theApp.m_pMainWnd)
                mainWindow->SendMessage(WM_CLOSE);
        });
        start.start(0);
        run.status = AfxWinMain(static_cast<int>(storage.size()), argv.data());
    }
    g_running = outer;
    // The program holds its device until its process ends; here each run
    // ends the device with it, so that the next run's device is not a leak.
    if (theApp.m_pDirectSound) {
        theApp.m_pDirectSound->Release();
        // Cleared after the release, so that a later run does not find and release the same device
        // again.
        theApp.m_pDirectSound = nullptr;
    }
    return run;
}

const std::vector<std::string>& RecordedMessages()
{
    // A static empty list gives the returned reference something lasting to refer to when no run
    // is active.
    static const std::vector<std::string> none;
    return g_running ? g_running->messages : none;
}

void ClearRecordedMessages()
{
    if (g_running)
        g_running->messages.clear();
}

void PumpEvents()
{
    // Posted events go first because handling them may queue more work or call deleteLater.
    // processEvents leaves deferred deletions of the current loop level pending, so the last call
    // asks for them by type.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PumpEventsUntil(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with zero
    // seconds. Time is checked between rounds, so a slow handler can overrun the limit.
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        PumpEvents();
    }
    return true;
}

CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
}

CCorvaleDoc* OpenDocument(const std::string& path)
{
    return dynamic_cast<CCorvaleDoc*>(theApp.OpenDocumentFile(path.c_str()));
}

std::vector<CCorvaleDoc*> OpenDocuments()
{
    std::vector<CCorvaleDoc*> documents;
    for (const auto& docTemplate : theApp.GetDocManager().GetTemplates())
        for (CDocument* document : docTemplate->GetDocuments())
            if (auto* wave = dynamic_cast<CCorvaleDoc*>(document))
                documents.push_back(wave);
    return documents;
}

CCorvaleView* FirstView(CCorvaleDoc* document)
{
    // Guards front(), which is undefined on an empty list.
    if (!document || document->GetViews().empty())
        return nullptr;
    return dynamic_cast<CCorvaleView*>(document->GetViews().front());
}

CCorvaleView* ViewOf(CFrameWnd* frame)
{
    return frame ? dynamic_cast<CCorvaleView*>(frame->GetActiveView()) : nullptr;
}

std::vector<CMDIChildWnd*> DocumentWindows()
{
    CMainFrame* const mainFrame = MainFrame();
    return mainFrame ? mainFrame->GetChildFrames() : std::vector<CMDIChildWnd*>{};
}

} // namespace testkit
