/*
 * Runs the whole application inside a test and lets a scenario reach its windows and menus, with
 * helpers that write tone files and measure a tone's level. Run puts the session's own sound
 * device into the program and collects message boxes before handing over to the scenario. The
 * accessors go through the global theApp, so they are for use while the scenario runs.
 */
#include "corvale_session.h"

#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "mdichild.h"
#include "messagebox.h"
#include "programrun.h"
#include "wavefile.h"

#include <QMenu>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <utility>

namespace apptest {

std::string ScratchPath(const std::string& name)
{
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    return (std::filesystem::path(scratch ? scratch : ::testing::TempDir()) / name).string();
}

std::string WriteTone(const std::string& name, double frequency, double seconds)
{
    const std::string path = ScratchPath(name);
    testsupport::WriteWave(path, {}, testsupport::SineSamples16(frequency, seconds, 44100));
    return path;
}

void CorvaleSession::Run(const std::function<void(CorvaleSession&)>& scenario)
{
    CorvaleSession session;
    // Answers OK at once so that no box holds up the run. The handler refers to the local session,
    // which is why the previous one is put back before Run returns.
    const afx::MessageBoxHandler previous = afx::SetMessageBoxHandler([&session](const std::string& text, UINT) {
        session.m_messages.push_back(text);
        return IDOK;
    });
    bool ran = false;
    const int status = RunProgram(
        {},
        [&] {
            // The session's device replaces the one the program opened, and that one is released
            // here because nothing else would hold it.
            if (IDirectSound* opened = std::exchange(theApp.m_pDirectSound, session.m_device.Device()))
                opened->Release();
            scenario(session);
        },
        &ran);
    // The device belongs to the session, so the global must not keep pointing to it after the
    // session is gone.
    theApp.m_pDirectSound = nullptr;
    afx::SetMessageBoxHandler(previous);
    EXPECT_TRUE(ran) << "the program did not start";
    EXPECT_EQ(status, 0);
}

CMainFrame& CorvaleSession::MainFrame() const
{
    // A cast to a reference throws std::bad_cast if the main window is of another class, and does
    // not give null.
    return dynamic_cast<CMainFrame&>(*theApp.m_pMainWnd);
}

CCorvaleView* CorvaleSession::Open(const std::string& path) const
{
    if (!theApp.OpenDocumentFile(path.c_str()))
        return nullptr;
    return ViewOf(MainFrame().MDIGetActive());
}

std::vector<CMDIChildWnd*> CorvaleSession::Windows() const
{
    return MainFrame().GetChildFrames();
}

CCorvaleView* CorvaleSession::ViewOf(CFrameWnd* frame)
{
    return frame ? dynamic_cast<CCorvaleView*>(frame->GetActiveView()) : nullptr;
}

QMenu* CorvaleSession::Popup(const char* title) const
{
    for (QMenu* popup : MainFrame().GetMenuBarPopups())
        if (popup->title() == QLatin1String(title)) {
            // Emitted by hand so that whatever updates the menu on opening runs without the menu
            // being shown.
            emit popup->aboutToShow();
            return popup;
        }
    return nullptr;
}

double ToneLevelDb(const testsupport::Signal& signal, double frequency)
{
    const std::size_t count = signal.samples.size();
    // A single sample would make the window's divisor, count - 1, zero.
    if (count < 2)
        return -INFINITY;
    const double step = 2 * std::numbers::pi * frequency / signal.sampleRate;
    std::complex<double> sum;
    double windowSum = 0;
    for (std::size_t n = 0; n < count; ++n) {
        // A Hann window, 0 at both ends and 1 in the middle, limits the leakage from tones that do
        // not fit a whole number of cycles.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(count - 1));
        sum += signal.samples[n] * window * std::polar(1.0, -step * static_cast<double>(n));
        windowSum += window;
    }
    // A real sine has half its amplitude at the positive frequency, hence the factor 2. With
    // amplitude 0.5 and windowSum 1000, the sum is about 250 and 2 * 250 / 1000 gives 0.5 again.
    return testsupport::AmplitudeToDb(2 * std::abs(sum) / windowSum);
}

} // namespace apptest
