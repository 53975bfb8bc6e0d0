/*
 * Runs the whole program inside the test process, while one QApplication serves all tests. A zero
 * timer is armed before AfxWinMain is entered, so the scenario starts only once an event loop
 * runs; the main window is then closed, which ends the loop and lets the exit status come back. If
 * start-up fails first, ran stays false.
 */
#include "programrun.h"

#include "app.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace apptest {
namespace {

// Qt cannot be taken down from a static destructor: the application lives
// from the first test to the last.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    char m_name[8] = "corvale";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

int RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& scenario, bool* scenarioRan)
{
    std::vector<std::string> storage{"corvale"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into storage, which must not grow from here on.
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    bool ran = false;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        ran = true;
        scenario();
        if (CWnd* mainWindow = AfxGetApp()->m_pMainWnd)
            mainWindow->SendMessage(WM_CLOSE);
    });
    start.start(0);
    const int status = AfxWinMain(static_cast<int>(storage.size()), argv.data());
    if (scenarioRan)
        *scenarioRan = ran;
    return status;
}

} // namespace apptest
