// The real program run inside a test or benchmark process: its static
// application object, document template, frames and views on the offscreen
// Qt platform, started through the framework's entry point with the
// arguments a user would give, in the QApplication the caller made. A
// scenario runs once the message loop runs; then the main window is closed
// as Exit would, ending the run.
//
// The default sound device the program opens is OpenAL Soft's null output
// unless the test chose another backend, so no sound server is needed.
// Every message box is recorded, then passed on to the handler installed
// before the run (answered with OK when there is none).
#pragma once

#include "dsound/dsound.h"

#include <functional>
#include <string>
#include <vector>

class CCorvaleDoc;
class CCorvaleView;
class CFrameWnd;
class CMDIChildWnd;
class CMainFrame;

namespace testkit {

struct ProgramRun {
    int status = -1;
    bool scenarioRan = false;
    std::vector<std::string> messages; // every message box's text, in order
};

// Runs the program with `arguments` (after its name); the caller has made
// the QApplication.
ProgramRun RunCorvale(const std::vector<std::string>& arguments, const std::function<void()>& scenario);
// The same, and while the scenario runs the documents it opens use
// `documentsDevice` (typically an offline device, whose output the scenario
// renders and measures). When the scenario ends its documents are closed
// and the program's own device is put back before the program ends.
ProgramRun RunCorvale(const std::vector<std::string>& arguments, IDirectSound* documentsDevice,
                      const std::function<void()>& scenario);

// The messages recorded so far in the run under way.
const std::vector<std::string>& RecordedMessages();
void ClearRecordedMessages();

// Delivers the posted events, deferred deletions included, and lets queued
// work (drops, handed-off requests) run.
void PumpEvents();
// Lets the event loop run until `done` holds or about `seconds` passed;
// whether `done` held.
bool PumpEventsUntil(const std::function<bool()>& done, double seconds = 10);

// The running program's main window; null outside a run.
CMainFrame* MainFrame();
// Opens a path the way File > Open does once the dialog answered.
CCorvaleDoc* OpenDocument(const std::string& path);
// The program's open documents, and the first view of one.
std::vector<CCorvaleDoc*> OpenDocuments();
CCorvaleView* FirstView(CCorvaleDoc* document);
// The active view of a document window; null for none.
CCorvaleView* ViewOf(CFrameWnd* frame);
// The document windows, in activation order.
std::vector<CMDIChildWnd*> DocumentWindows();

} // namespace testkit
