/*
 * Runs the program inside the test process, on a single QApplication that serves all runs.
 * RunCorvale records message boxes, arms a timer and enters AfxWinMain. The timer fires once an
 * event loop runs, plays the scenario and then closes the main window, so that AfxWinMain can
 * return. Runs share theApp and the message box handler, so they must not overlap.
 */
#include "running_program.h"

#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "messagebox.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace desktoptest {
namespace {

// Qt cannot be taken down from a static destructor: the application lives
// from the first test to the last.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    // QApplication keeps references to argc and argv, so these must outlive it; being declared
    // before it, they are destroyed after it.
    int m_argc = 1;
    char m_name[8] = "corvale";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

ProgramRun RunCorvale(const std::vector<std::string>& arguments, const std::function<void()>& scenario)
{
    std::vector<std::string> storage{"corvale"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into storage, which must not change from here on.
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    ProgramRun run;
    const afx::MessageBoxHandler previous = afx::SetMessageBoxHandler([&run](const std::string& text, UINT) {
        run.messages.push_back(text);
        return IDOK;
    });
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        run.scenarioRan = true;
        scenario();
        // The scenario may have closed the window itself, leaving none to close.
        if (CWnd* mainWindow = theApp.m_pMainWnd)
            mainWindow->SendMessage(WM_CLOSE);
    });
    start.start(0);
    run.status = AfxWinMain(static_cast<int>(storage.size()), argv.data());
    afx::SetMessageBoxHandler(previous);
    return run;
}

CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
}

void ProcessQueuedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace desktoptest
