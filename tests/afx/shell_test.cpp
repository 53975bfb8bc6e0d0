// Shell requests: a later start's open or print arrives through the
// program's channel and is carried out; an open brings the file up (or its
// window), a print opens and closes the document again and ends a run the
// shell started for it; a start with /dde carries out its own request.
#include "tests/afx/testapp.h"

#include "instance/singleinstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace testapp {
namespace {

using instance::ShellRequest;
using instance::ShellRequestKind;

ShellRequest Request(ShellRequestKind kind, const std::string& path)
{
    ShellRequest request;
    request.kind = kind;
    request.path = path;
    return request;
}

// App() is one object for all tests, so a flag left set would make the next run open the shell
// channel as well.
class ShellRequests : public ::testing::Test {
protected:
    void TearDown() override { App().m_bEnableShellOpen = false; }
};

TEST_F(ShellRequests, AnOpenOpensTheFileOrActivatesItsWindow)
{
    const std::string first = ScratchFile("first.tst");
    const std::string second = ScratchFile("second.tst");
    RunProgram({}, [&] {
        App().OnShellRequest(Request(ShellRequestKind::Open, first));
        App().OnShellRequest(Request(ShellRequestKind::Open, second));
        // The first path comes again, so the count must stay at two windows and the existing one
        // is activated instead of a third being opened.
        App().OnShellRequest(Request(ShellRequestKind::Open, first));
        // A failed ASSERT leaves only this lambda. RunProgram still closes the main window
        // afterwards, so the run ends normally.
        ASSERT_EQ(ChildFrames().size(), 2U);
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), ChildFrames().front());
    });
}

TEST_F(ShellRequests, APrintOpensAndClosesTheDocumentAndPrintsNothing)
{
    const std::string printed = ScratchFile("printed.tst");
    const std::string open = ScratchFile("open.tst");
    RunProgram({}, [&] {
        App().OnShellRequest(Request(ShellRequestKind::Print, printed));
        EXPECT_TRUE(ChildFrames().empty());
        // No window is not enough: the document object itself must be gone, which the count of
        // living documents shows.
        EXPECT_EQ(TestDoc::s_nAlive, 0);

        // Opened by the user before the print request, so the print finds the document already
        // there and must not close it.
        AfxGetApp()->OpenDocumentFile(open.c_str());
        ShellRequest printTo = Request(ShellRequestKind::PrintTo, open);
        printTo.printer = "Laser";
        printTo.driver = "laser.drv";
        printTo.port = "LPT1";
        App().OnShellRequest(printTo);
        EXPECT_EQ(ChildFrames().size(), 1U) << "a document open before stays open";
        EXPECT_NE(App().m_pMainWnd, nullptr) << "a run of the user's goes on";
    });
}

TEST_F(ShellRequests, APrintEndsARunTheShellStartedAndAnOpenMakesTheRunTheUsers)
{
    const std::string path = ScratchFile("shell.tst");
    RunProgram({"/dde"}, [&] {
        // The open turns a run started by the shell into the user's, so the print that follows
        // must leave the main window in place.
        App().OnShellRequest(Request(ShellRequestKind::Open, path));
        App().OnShellRequest(Request(ShellRequestKind::Print, path));
        EXPECT_NE(App().m_pMainWnd, nullptr);
    });
    // Here the print is the only request. The result is noted inside the scenario, because the
    // main window is gone after every run and a check made later would prove nothing.
    bool ended = false;
    RunProgram({"/dde"}, [&] {
        App().OnShellRequest(Request(ShellRequestKind::Print, path));
        ended = App().m_pMainWnd == nullptr;
    });
    EXPECT_TRUE(ended);
}

TEST_F(ShellRequests, AStartWithDdeCarriesOutItsOwnOpen)
{
    const std::string path = ScratchFile("own.tst");
    RunProgram({"/dde", path}, [] {
        // Lets events still queued from start-up run, so that the program's own open is done
        // before the windows are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(ChildFrames().size(), 1U);
        EXPECT_EQ(ChildFrames().front()->GetWindowText(), "own.tst");
    });
}

TEST_F(ShellRequests, ALaterStartHandsItsRequestToTheRunningProgram)
{
    const std::string path = ScratchFile("handed.tst");
    // Must be set before RunProgram, since InitInstance reads it once to decide whether to call
    // EnableShellOpen.
    App().m_bEnableShellOpen = true;
    RunProgram({}, [&] {
        const std::string channel = instance::ShellChannelPath("tester");
        ASSERT_FALSE(channel.empty());
        // Written by the other thread and polled here, hence atomic. accepted can be a plain bool
        // because it is written before done is set and read only after the join.
        std::atomic<bool> done = false;
        bool accepted = false;
        // The hand-off waits for an answer that this thread's event loop has to give, so calling
        // it here directly would block both sides.
        std::thread laterStart([&] {
            accepted = instance::TryHandOff(Request(ShellRequestKind::Open, path), channel);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        laterStart.join();
        // The request is carried out once its confirmation is read.
        QElapsedTimer waited;
        waited.start();
        // Waits at most five seconds, and not at all if the hand-off was refused, so a failure
        // shows up in the checks below instead of hanging.
        while (accepted && ChildFrames().empty() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(accepted);
        ASSERT_EQ(ChildFrames().size(), 1U);
        EXPECT_EQ(ChildFrames().front()->GetWindowText(), "handed.tst");
    });
}

} // namespace
} // namespace testapp
