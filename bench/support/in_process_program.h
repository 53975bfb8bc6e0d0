// The real program run inside the benchmark process by testkit's runner
// (testkit/program/corvale_program.h), on Qt's offscreen platform: an
// offline sound device takes the place of the one it opened (so what it
// plays can be rendered and measured), and a job runs inside its message
// loop with every message box recorded instead of shown. The job's
// documents are closed and the main window with them when it ends.
#pragma once

#include "dsound/dsound_ref.h"

#include <functional>
#include <string>
#include <vector>

class CCorvaleView;
class CFrameWnd;
class CMainFrame;
class CMDIChildWnd;
class QSlider;

namespace bench {

class InProcessProgram {
public:
    // Runs `job`; throws if the program did not start or failed to end.
    static void Run(const std::function<void(InProcessProgram&)>& job);

    CMainFrame& MainFrame() const;
    // Opens a path as File > Open would; the new window's view, or null.
    CCorvaleView* Open(const std::string& path) const;
    std::vector<CMDIChildWnd*> Windows() const;
    static CCorvaleView* ViewOf(CFrameWnd* frame);
    // A control of a form, as the widget the user works.
    static QSlider& Slider(const CCorvaleView& view, int nID);

    // Mixes the next frames of the offline device, 48 kHz stereo.
    std::vector<std::int16_t> Render(std::size_t frames) const;
    const std::vector<std::string>& Messages() const;

private:
    InProcessProgram();

    ComRef<IDirectSound> m_device;
};

} // namespace bench
