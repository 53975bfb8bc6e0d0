// The real program run in-process for the frame tests: its application
// object starts through AfxWinMain, the offline sound device replaces the
// device it opened, and a scenario runs inside its message loop with every
// message box recorded instead of shown. The main window is closed when the
// scenario ends.
#pragma once

#include "offline_device.h"

#include <functional>
#include <string>
#include <vector>

class CCorvaleView;
class CFrameWnd;
class CMDIChildWnd;
class CMainFrame;
class QMenu;

namespace apptest {

// A path in the test's scratch folder, which is the program's working folder.
std::string ScratchPath(const std::string& name);
// A mono 16-bit 44.1 kHz sine tone in the scratch folder; returns its path.
std::string WriteTone(const std::string& name, double frequency, double seconds);

class CorvaleSession {
public:
    static void Run(const std::function<void(CorvaleSession&)>& scenario);

    CMainFrame& MainFrame() const;
    // Opens a path as File > Open would; the active window's view after it.
    CCorvaleView* Open(const std::string& path) const;
    // The document windows, in activation order.
    std::vector<CMDIChildWnd*> Windows() const;
    static CCorvaleView* ViewOf(CFrameWnd* frame);

    // The menu bar's popup with that title, updated as when the user opens
    // it; null when the bar has none.
    QMenu* Popup(const char* title) const;

    // What the device plays next.
    testsupport::StereoSignal Listen(double seconds) const { return m_device.RenderSeconds(seconds); }
    std::vector<std::string> m_messages;

private:
    testsupport::OfflineDevice m_device;
};

// The level of the tone at `frequency` in a signal, in dB full scale (a
// full-scale sine is 0 dB): a Hann-windowed single-frequency transform.
double ToneLevelDb(const testsupport::Signal& signal, double frequency);

} // namespace apptest
