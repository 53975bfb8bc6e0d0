/*
 * Sets up the environment, the Qt application and an offline sound device, then hands a job to
 * testkit's runner and turns its outcome into a normal return or an exception. Run holds the
 * order: environment, application, device, program. The other methods reach the running program
 * through testkit, so they are meant for use from inside the job.
 */
#include "bench/support/in_process_program.h"

#include "afx/mdichild.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"

#include "dsound/dsound_offline.h"
#include "testkit/program/corvale_program.h"

#include <QApplication>
#include <QSlider>

#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

constexpr DWORD kRate = 48000;

} // namespace

InProcessProgram::InProcessProgram()
{
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreateOffline(kRate, &device)))
        throw std::runtime_error("no offline sound device");
    m_device.reset(device);
}

void InProcessProgram::Run(const std::function<void(InProcessProgram&)>& job)
{
    // No display and no sound hardware needed: Qt draws offscreen, and the
    // device the program opens at start-up is OpenAL's null output, put
    // aside for the offline device while the job runs.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The final 0 leaves a value already in the environment alone. Qt chooses its platform when
    // QApplication is constructed, so these lines come first.
    setenv("ALSOFT_DRIVERS", "null", 0);
    int argc = 1;
    char name[] = "corvale";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    InProcessProgram program;
    // An exception from the job is held here so that it does not unwind through the message loop,
    // and is thrown again once the runner has returned.
    std::exception_ptr failure;
    const testkit::ProgramRun run = testkit::RunCorvale({}, program.m_device.get(), [&] {
        try {
            job(program);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Checked before the run's status, so the job's own error is the one reported.
    if (failure)
        std::rethrow_exception(failure);
    if (!run.scenarioRan || run.status != 0)
        throw std::runtime_error("the program did not run its message loop");
}

CMainFrame& InProcessProgram::MainFrame() const
{
    return *testkit::MainFrame();
}

CCorvaleView* InProcessProgram::Open(const std::string& path) const
{
    if (!testkit::OpenDocument(path))
        return nullptr;
    // The view comes from whichever document window is active after the open.
    return ViewOf(MainFrame().MDIGetActive());
}

std::vector<CMDIChildWnd*> InProcessProgram::Windows() const
{
    return testkit::DocumentWindows();
}

CCorvaleView* InProcessProgram::ViewOf(CFrameWnd* frame)
{
    return testkit::ViewOf(frame);
}

QSlider& InProcessProgram::Slider(const CCorvaleView& view, int nID)
{
    auto* slider = qobject_cast<QSlider*>(view.GetDlgItem(nID)->GetWidget());
    if (!slider)
        throw std::runtime_error("control " + std::to_string(nID) + " is no slider");
    return *slider;
}

const std::vector<std::string>& InProcessProgram::Messages() const
{
    return testkit::RecordedMessages();
}

std::vector<std::int16_t> InProcessProgram::Render(std::size_t frames) const
{
    // Two samples per frame: 480 frames, 10 ms at 48 kHz, need 960 samples.
    std::vector<std::int16_t> samples(2 * frames);
    if (FAILED(DirectSoundRenderOffline(m_device.get(), samples.data(), frames)))
        throw std::runtime_error("the offline device did not render");
    return samples;
}

} // namespace bench
