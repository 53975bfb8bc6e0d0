// A run of the real program in-process with the offline sound device in
// place of the one it opened: a scenario runs inside the message loop and
// can open files, find the windows, and listen to what the documents play.
// The run is expected to start and to end with status 0.
#pragma once

#include "testkit/sound/offline_device.h"

#include <functional>
#include <string>
#include <vector>

class CCorvaleView;
class CFrameWnd;
class CMDIChildWnd;
class CMainFrame;
class QMenu;

namespace testsupport {

class CorvaleSession {
public:
    static void Run(const std::function<void(CorvaleSession&)>& scenario);

    CMainFrame& MainFrame() const;
    // Opens a path as File > Open would; the active window's view after it.
    CCorvaleView* Open(const std::string& path) const;
    // Window > New Window on the active document window; the new view.
    CCorvaleView* NewWindow() const;
    // The document windows, in activation order.
    std::vector<CMDIChildWnd*> Windows() const;
    static CCorvaleView* ViewOf(CFrameWnd* frame);

    // The menu bar's popup with that title, updated as when the user opens
    // it; null when the bar has none.
    QMenu* Popup(const char* title) const;

    // What the device plays next.
    testkit::StereoSignal Listen(double seconds) const { return m_device.RenderSeconds(seconds); }

    // The message boxes shown so far in this run.
    const std::vector<std::string>& Messages() const;
    void ClearMessages();

private:
    testkit::OfflineDevice m_device;
};

} // namespace testsupport
