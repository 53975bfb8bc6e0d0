// Start-up through AfxWinMain: the loop runs only when InitInstance agrees,
// a file on the command line is open when the main window first shows, and
// a failed start ends with a non-zero status before any window shows.
#include "tests/afx/testapp.h"

#include <QMainWindow>
#include <gtest/gtest.h>

namespace testapp {
namespace {

// The flag sits on the one application object shared by all tests. Left set, it would make every
// later run fail in InitInstance.
class Startup : public ::testing::Test {
protected:
    void TearDown() override { App().m_bFailBeforeShow = false; }
};

TEST_F(Startup, WithoutArgumentsShowsTheMainWindowWithNoDocument)
{
    // Checks inside the scenario count for nothing if it never runs, so this flag proves that the
    // loop was reached.
    bool ran = false;
    const int status = RunProgram({}, [&] {
        ran = true;
        ASSERT_NE(App().MainFrame(), nullptr);
        EXPECT_TRUE(App().m_pMainWnd->IsWindowVisible());
        EXPECT_EQ(App().m_pMainWnd->GetWindowText(), "Test Frame");
        EXPECT_TRUE(ChildFrames().empty());
        EXPECT_EQ(TestDoc::s_nAlive, 0);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
}

TEST_F(Startup, AFileArgumentIsOpenInItsOwnWindowWhenTheMainWindowFirstShows)
{
    // Six characters of content, so m_nBytesRead must be 6 once Serialize has read the file to its
    // end.
    const std::string path = ScratchFile("first.tst", "abcdef");
    const int status = RunProgram({path}, [&] {
        const auto children = ChildFrames();
        ASSERT_EQ(children.size(), 1U);
        EXPECT_TRUE(children.front()->IsWindowVisible());
        EXPECT_EQ(children.front()->GetWindowText(), "first.tst");
        // The main window's title joins its own name with that of the active document.
        EXPECT_EQ(App().m_pMainWnd->GetWindowText(), "Test Frame - first.tst");
        auto* document = dynamic_cast<TestDoc*>(children.front()->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->m_nBytesRead, 6U);
        EXPECT_EQ(ViewOf(children.front())->m_nInitialUpdates, 1);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TestDoc::s_nAlive, 0) << "closing the main window closes every document";
}

TEST_F(Startup, AFileThatCannotBeOpenedShowsTheFrameworksMessageAndEndsTheProgram)
{
    // Must exist before the run starts, so that the message is recorded and no box waits for a
    // click.
    MessageRecorder recorder;
    bool ran = false;
    // ScratchPath only builds the name and creates no file. The open then fails inside
    // InitInstance, which returns before ShowWindow, so the scenario's timer gets no message loop.
    const int status = RunProgram({ScratchPath("nothing.tst")}, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_NE(status, 0);
    ASSERT_EQ(recorder.m_messages.size(), 1U);
    EXPECT_NE(recorder.m_messages.front().find("not found"), std::string::npos) << recorder.m_messages.front();
    EXPECT_EQ(TestDoc::s_nAlive, 0);
}

TEST_F(Startup, AFailedInitialisationEndsBeforeTheMainWindowShowsWithANonZeroStatus)
{
    MessageRecorder recorder;
    App().m_bFailBeforeShow = true;
    bool ran = false;
    const int status = RunProgram({}, [&] { ran = true; });
    EXPECT_FALSE(ran) << "the message loop never ran";
    EXPECT_NE(status, 0);
    EXPECT_EQ(recorder.m_messages, std::vector<std::string>{"Cannot go on"});
    // InitInstance notes the visibility just before its message, as the window no longer exists by
    // the time this line runs.
    EXPECT_FALSE(App().m_bMainWindowShownAtFailure);
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr) << "the main window was destroyed";
}

TEST_F(Startup, TheProgramCanRunAgainAfterItEnded)
{
    const std::string path = ScratchFile("again.tst");
    // Both rounds use the same application object and QApplication, so anything the first run
    // leaves behind, such as an open window, would break the count of one in the second.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(RunProgram({path}, [] { EXPECT_EQ(ChildFrames().size(), 1U); }), 0);
}

} // namespace
} // namespace testapp
