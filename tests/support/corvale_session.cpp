/*
 * Runs a scenario inside the real program and lets it reach what is running there. Run hands the
 * session's own device to the runner, and Listen later renders from that same device. The rest
 * forwards to testkit's helpers or to the main frame, so it is meant for calls made from within
 * the scenario.
 */
#include "tests/support/corvale_session.h"

#include "tests/support/program_run.h"

#include "afx/mdichild.h"
#include "app/main_frame.h"
#include "res/resource.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace testsupport {

void CorvaleSession::Run(const std::function<void(CorvaleSession&)>& scenario)
{
    CorvaleSession session;
    const testkit::ProgramRun run = RunCorvale({}, session.m_device.Device(), [&] { scenario(session); });
    EXPECT_TRUE(run.scenarioRan) << "the program did not start";
    EXPECT_EQ(run.status, 0);
}

CMainFrame& CorvaleSession::MainFrame() const
{
    return *testkit::MainFrame();
}

CCorvaleView* CorvaleSession::Open(const std::string& path) const
{
    // Without this return, a failed open would hand back the view of whichever window was active
    // before.
    if (!testkit::OpenDocument(path))
        return nullptr;
    return ViewOf(MainFrame().MDIGetActive());
}

CCorvaleView* CorvaleSession::NewWindow() const
{
    MainFrame().OnCommand(ID_WINDOW_NEW);
    return ViewOf(MainFrame().MDIGetActive());
}

std::vector<CMDIChildWnd*> CorvaleSession::Windows() const
{
    return testkit::DocumentWindows();
}

CCorvaleView* CorvaleSession::ViewOf(CFrameWnd* frame)
{
    return testkit::ViewOf(frame);
}

QMenu* CorvaleSession::Popup(const char* title) const
{
    // The title has to match in full, including an & that marks a mnemonic.
    for (QMenu* popup : MainFrame().GetMenuBarPopups())
        if (popup->title() == QLatin1String(title)) {
            emit popup->aboutToShow();
            return popup;
        }
    return nullptr;
}

const std::vector<std::string>& CorvaleSession::Messages() const
{
    return testkit::RecordedMessages();
}

void CorvaleSession::ClearMessages()
{
    testkit::ClearRecordedMessages();
}

} // namespace testsupport
