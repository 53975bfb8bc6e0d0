// The program's start-up with a working sound device: the main window
// shows, titled from string 128, with no document or with the file named
// on the command line open in its own form-sized window; the device is
// open, and the profile is the one the registry key and the title name.
#include "tests/support/program_run.h"
#include "tests/support/scratch_files.h"

#include "app/child_frame.h"
#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "platform/afx/filedialog.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using testkit::MainFrame;
using testsupport::RunCorvale;

// Pitch and length are fixed because these tests look only at the file's name and at whether it
// opens.
std::string ToneFile(const std::string& name)
{
    return testsupport::WriteScratchTone(name, 440.0, 0.25);
}

TEST(CorvaleStartup, WithoutAFileTheMainWindowShowsWithNoDocument)
{
    const testkit::ProgramRun run = RunCorvale({}, [] {
        auto* mainFrame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(mainFrame, nullptr);
        EXPECT_STREQ(mainFrame->GetRuntimeClass()->m_lpszClassName, "CMainFrame");
        EXPECT_TRUE(mainFrame->IsWindowVisible());
        EXPECT_EQ(mainFrame->GetWindowText(), "Corvale Ver 2.0");
        EXPECT_EQ(mainFrame->GetStyle(), 0x00CF8000U);
        EXPECT_EQ(mainFrame->MDIGetActive(), nullptr);
        EXPECT_NE(theApp.m_pDirectSound, nullptr);
        EXPECT_EQ(QCoreApplication::organizationName().toStdString(), "Brackwell");
        EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Corvale");
    });
    // The checks inside the scenario count only if it ran; without this line, a program that ended
    // early with status 0 would pass.
    EXPECT_TRUE(run.scenarioRan);
    EXPECT_EQ(run.status, 0);
}

TEST(CorvaleStartup, AFileOnTheCommandLineIsOpenInItsOwnWindowWhenTheMainWindowFirstShows)
{
    const std::string path = ToneFile("tone.wav");
    const testkit::ProgramRun run = RunCorvale({path}, [&] {
        ASSERT_NE(MainFrame(), nullptr);
        CMDIChildWnd* child = MainFrame()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(dynamic_cast<CChildFrame*>(child));
        EXPECT_TRUE(child->IsWindowVisible());
        EXPECT_EQ(child->GetWindowText(), "tone.wav");
        // The frame's title is the program's title, " - " and the active window's title.
        EXPECT_EQ(MainFrame()->GetWindowText(), "Corvale Ver 2.0 - tone.wav");
        std::vector<std::string> menus;
        for (QMenu* popup : MainFrame()->GetMenuBarPopups())
            menus.push_back(popup->title().toStdString());
        EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&View", "&Sound", "&Window", "&Help"}));

        auto* view = dynamic_cast<CCorvaleView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(child->GetClientSize(), view->GetFormSize()) << "the window is exactly the form";

        // Opening the same path again must give back the document already open, and the window
        // count below shows that no second window came with it.
        EXPECT_EQ(theApp.OpenDocumentFile(path.c_str()), view->GetDocument());
        EXPECT_EQ(MainFrame()->GetChildFrames().size(), 1U) << "opening it again only activates it";
    });
    EXPECT_EQ(run.status, 0);
}

TEST(CorvaleStartup, FileOpenOffersWaveFilesThenAllFiles)
{
    const std::string path = ToneFile("chosen.wav");
    std::vector<afx::OpenFileRequest> requests;
    // Stands in for the dialog: it records what the program asked for and answers with the
    // prepared file, as if the user had picked it.
    afx::SetOpenFileDialogHandler([&](const afx::OpenFileRequest& request) -> std::optional<std::string> {
        requests.push_back(request);
        return path;
    });
    RunCorvale({}, [] {
        MainFrame()->OnCommand(ID_FILE_OPEN);
        ASSERT_NE(MainFrame()->MDIGetActive(), nullptr);
        EXPECT_EQ(MainFrame()->MDIGetActive()->GetWindowText(), "chosen.wav");
    });
    // Removed before the test ends, since the handler refers to the locals path and requests.
    afx::SetOpenFileDialogHandler({});
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests.front().title, "Open");
    // The order counts too, with the wave filter first.
    EXPECT_EQ(requests.front().filters, (std::vector<std::string>{"Wave Files (*.wav)", "All Files (*.*)"}));
}

TEST(CorvaleStartup, DocumentWindowsHaveExactlyTheChildFrameStyle)
{
    CChildFrame frame;
    CREATESTRUCT cs;
    cs.style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    // Called directly on a style filled in by hand, so no window is created. With the Win32 values
    // the style goes in as 0x40CF8000 and must come out as 0x50C88000: bit 0x10000000 is added,
    // the bits 0x00070000 are cleared, and the rest is kept.
    ASSERT_TRUE(frame.PreCreateWindow(cs));
    EXPECT_EQ(cs.style, 0x50C88000U);
    EXPECT_STREQ(CChildFrame::classCChildFrame.m_lpszClassName, "CChildFrame");
    // A runtime class without a create function can't make objects by itself, and the document
    // template relies on it for each new frame.
    EXPECT_NE(CChildFrame::classCChildFrame.m_pfnCreateObject, nullptr) << "the template creates it";
}

} // namespace
