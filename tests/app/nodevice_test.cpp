// The program's start-up without a usable sound device: one message, shown
// before any window, and the program ends with a non-zero status without
// running its message loop.
#include "tests/support/program_run.h"

#include "afx/messagebox.h"
#include "app/corvale_app.h"

#include <gtest/gtest.h>

namespace {

TEST(CorvaleStartup, WithoutASoundDeviceOneMessageShowsAndTheProgramEnds)
{
    std::vector<std::string> messages;
    std::vector<UINT> types;
    bool windowShown = true;
    afx::SetMessageBoxHandler([&](const std::string& text, UINT type) {
        messages.push_back(text);
        types.push_back(type);
        windowShown = theApp.m_pMainWnd && theApp.m_pMainWnd->IsWindowVisible();
        return IDOK;
    });
    const testkit::ProgramRun run = testsupport::RunCorvale({}, [] {});
    afx::SetMessageBoxHandler({});

    EXPECT_EQ(messages, std::vector<std::string>{"Error - DS - Create\nAudio cannot be used"});
    EXPECT_EQ(types, std::vector<UINT>{MB_OK});
    EXPECT_FALSE(windowShown) << "the message comes before any window shows";
    EXPECT_FALSE(run.scenarioRan) << "the message loop never ran";
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

} // namespace
