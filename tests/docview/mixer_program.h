// The real program run in-process for the document and form tests: its
// application object starts through AfxWinMain, the offline sound device
// replaces the device it opened, and a scenario runs inside its message
// loop with every message box recorded instead of shown. The main window
// is closed when the scenario ends.
#pragma once

#include "offline_device.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCorvaleView;
class CFrameWnd;
class CMDIChildWnd;
class CMainFrame;
class QAbstractButton;
class QSlider;

namespace docviewtest {

// The tone the fixtures play.
constexpr double kToneHz = 1000.0;

// Files in the test's scratch folder: a mono 16-bit 44.1 kHz tone, or any
// bytes. Each returns the file's path.
std::string WriteTone(const std::string& name, double seconds);
std::string WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
std::string ScratchPath(const std::string& name);

class MixerProgram {
public:
    static void Run(const std::function<void(MixerProgram&)>& scenario);

    CMainFrame& MainFrame() const;
    // Opens a path as File > Open would; the active window's view after it.
    CCorvaleView* Open(const std::string& path) const;
    // Window > New Window on the active document window; the new view.
    CCorvaleView* NewWindow() const;
    // The document windows, in activation order.
    std::vector<CMDIChildWnd*> Windows() const;
    static CCorvaleView* ViewOf(CFrameWnd* frame);

    // What the device plays next.
    testsupport::StereoSignal Listen(double seconds) const { return m_device.RenderSeconds(seconds); }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    testsupport::OfflineDevice m_device;
    std::vector<std::string> m_messages;
};

// A form's controls as the user sees them.
QSlider& Slider(const CCorvaleView& view, int nID);
QAbstractButton& Button(const CCorvaleView& view, int nID);

} // namespace docviewtest
