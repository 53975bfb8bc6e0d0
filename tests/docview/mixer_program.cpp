/*
 * Runs the whole program once per scenario inside the test process. Run records message boxes,
 * arms a zero-delay timer and enters AfxWinMain, which blocks; the timer fires in the message
 * loop, swaps the offline device into theApp, calls the scenario and then closes the main window
 * so that AfxWinMain returns. Open, NewWindow and Windows act on the global theApp and its main
 * window, so they belong inside a scenario. One QApplication, made before the first test, serves
 * every run.
 */
#include "mixer_program.h"

#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "messagebox.h"
#include "mdichild.h"
#include "res/resource.h"
#include "wavefile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

namespace docviewtest {

namespace {

// Qt cannot be taken down from a static destructor: the application lives
// from the first test to the last. The program's start-up opens the
// default output, which is OpenAL's null device here (no sound hardware).
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The final 0 keeps a driver choice already in the environment. This has to come before
        // OpenAL Soft first reads the variable.
        setenv("ALSOFT_DRIVERS", "null", 0);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    // QApplication holds argc by reference and needs argv for as long as it lives, so both are
    // members and not locals of SetUp.
    int m_argc = 1;
    char m_name[8] = "corvale";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr std::uint32_t kToneRate = 44100;

} // namespace

std::string ScratchPath(const std::string& name)
{
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    return (std::filesystem::path(scratch ? scratch : ::testing::TempDir()) / name).string();
}

std::string WriteTone(const std::string& name, double seconds)
{
    const std::string path = ScratchPath(name);
    testsupport::WriteWave(path, {}, testsupport::SineSamples16(kToneHz, seconds, kToneRate));
    return path;
}

std::string WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = ScratchPath(name);
    testsupport::WriteFile(path, bytes);
    return path;
}

void MixerProgram::Run(const std::function<void(MixerProgram&)>& scenario)
{
    MixerProgram program;
    const afx::MessageBoxHandler previous = afx::SetMessageBoxHandler([&program](const std::string& text, UINT) {
        program.m_messages.push_back(text);
        return IDOK;
    });

    bool ran = false;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        ran = true;
        // The exchange hands back the device the program opened; its reference is released here
        // because theApp no longer points to it.
        if (IDirectSound* opened = std::exchange(theApp.m_pDirectSound, program.m_device.Device()))
            opened->Release();
        scenario(program);
        if (CWnd* mainWindow = theApp.m_pMainWnd)
            mainWindow->SendMessage(WM_CLOSE);
    });
    start.start(0);

    char name[] = "corvale";
    char* argv[] = {name, nullptr};
    const int status = AfxWinMain(1, argv);
    // The offline device belongs to program, which ends with this function, so the global pointer
    // must not keep its address.
    theApp.m_pDirectSound = nullptr;
    afx::SetMessageBoxHandler(previous);

    EXPECT_TRUE(ran) << "the program did not start";
    EXPECT_EQ(status, 0);
}

CMainFrame& MixerProgram::MainFrame() const
{
    return dynamic_cast<CMainFrame&>(*theApp.m_pMainWnd);
}

CCorvaleView* MixerProgram::Open(const std::string& path) const
{
    if (!theApp.OpenDocumentFile(path.c_str()))
        return nullptr;
    return ViewOf(MainFrame().MDIGetActive());
}

CCorvaleView* MixerProgram::NewWindow() const
{
    MainFrame().OnCommand(ID_WINDOW_NEW);
    return ViewOf(MainFrame().MDIGetActive());
}

std::vector<CMDIChildWnd*> MixerProgram::Windows() const
{
    return MainFrame().GetChildFrames();
}

CCorvaleView* MixerProgram::ViewOf(CFrameWnd* frame)
{
    // No frame, or an active view of another class, gives nullptr.
    return frame ? dynamic_cast<CCorvaleView*>(frame->GetActiveView()) : nullptr;
}

QSlider& Slider(const CCorvaleView& view, int nID)
{
    return *qobject_cast<QSlider*>(view.GetDlgItem(nID)->GetWidget());
}

QAbstractButton& Button(const CCorvaleView& view, int nID)
{
    return *qobject_cast<QAbstractButton*>(view.GetDlgItem(nID)->GetWidget());
}

} // namespace docviewtest
