// Documents and their template: the seven document strings, opening (a
// path already open activates its window; a file that cannot be read shows
// the framework's message over the new window, which then goes), windows
// numbered per document, and a document living exactly as long as its
// views.
#include "tests/afx/testapp.h"

#include "afx/commandids.h"
#include "afx/doctemplate.h"
#include "tests/afx/testresources.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace testapp {
namespace {

// One field of the document string and the text expected in it. An empty text also means that
// GetDocString is expected to return false.
struct DocStringCase {
    CDocTemplate::DocStringIndex index;
    const char* text;
};

class DocumentStrings : public ::testing::TestWithParam<DocStringCase> {};

TEST_P(DocumentStrings, SplitIntoTheirSevenFields)
{
    afx::ResourceTable table;
    // The string begins with a line break, so its first field, the window title, is empty and the
    // other six follow.
    table.strings[IDR_TESTTYPE] = "\nWave\nWave\nWave Files (*.wav)\n.wav\nWave.Document\nWave Document";
    // The resources are set by address and the table is a local, so they are set back to null
    // before the test ends. The checks in between are EXPECTs, which do not return early and skip
    // that.
    afx::SetResources(&table);
    const CMultiDocTemplate docTemplate(IDR_TESTTYPE, &TestDoc::classTestDoc, &TestChildFrame::classTestChildFrame,
                                        &TestView::classTestView);
    // The old text shows whether the call overwrites the string even when the field is empty, as
    // it is for windowTitle.
    std::string field = "stale";
    EXPECT_EQ(docTemplate.GetDocString(field, GetParam().index), *GetParam().text != '\0');
    EXPECT_EQ(field, GetParam().text);
    afx::SetResources(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fields, DocumentStrings,
                         ::testing::Values(DocStringCase{CDocTemplate::windowTitle, ""},
                                           DocStringCase{CDocTemplate::docName, "Wave"},
                                           DocStringCase{CDocTemplate::fileNewName, "Wave"},
                                           DocStringCase{CDocTemplate::filterName, "Wave Files (*.wav)"},
                                           DocStringCase{CDocTemplate::filterExt, ".wav"},
                                           DocStringCase{CDocTemplate::regFileTypeId, "Wave.Document"},
                                           DocStringCase{CDocTemplate::regFileTypeName, "Wave Document"}));

TEST(DocumentStrings, MissingFieldsAreEmpty)
{
    afx::ResourceTable table;
    // Two fields only: docName is the last one there, and filterExt lies beyond the end.
    table.strings[IDR_TESTTYPE] = "Title\nName";
    afx::SetResources(&table);
    const CMultiDocTemplate docTemplate(IDR_TESTTYPE, &TestDoc::classTestDoc, &TestChildFrame::classTestChildFrame,
                                        &TestView::classTestView);
    std::string field;
    EXPECT_TRUE(docTemplate.GetDocString(field, CDocTemplate::docName));
    EXPECT_EQ(field, "Name");
    // The string still holds "Name" from the call before, so the next check proves that a missing
    // field clears it.
    EXPECT_FALSE(docTemplate.GetDocString(field, CDocTemplate::filterExt));
    EXPECT_EQ(field, "");
    afx::SetResources(nullptr);
}

// Opens a file through the application object and passes its result on. The tests below rely on
// null for a file that cannot be read.
CDocument* Open(const std::string& path)
{
    return AfxGetApp()->OpenDocumentFile(path.c_str());
}

TEST(Documents, OpeningAPathAlreadyOpenActivatesItsWindow)
{
    const std::string first = ScratchFile("one.tst");
    const std::string second = ScratchFile("two.tst");
    // A failed ASSERT inside the lambda returns from the lambda only, so control still goes back
    // to RunProgram. The captures by reference stay valid because the test's locals outlive the
    // call.
    RunProgram({}, [&] {
        CDocument* document = Open(first);
        ASSERT_NE(Open(second), nullptr);
        ASSERT_EQ(ChildFrames().size(), 2U);
        CMDIChildWnd* firstWindow = ChildFrames().front();
        // The second window has to be the active one here, or the later check that the first is
        // active would pass without anything having been activated.
        EXPECT_NE(App().MainFrame()->MDIGetActive(), firstWindow);

        // The same file by a detour, "sub/../one.tst", which differs as text. Comparing the path
        // strings as given would open it a second time.
        const std::string otherSpelling =
            (std::filesystem::path(first).parent_path() / "sub" / ".." / "one.tst").string();
        // The folder must exist before the open, because the file system can follow "sub/.." only
        // through a real folder.
        std::filesystem::create_directories(std::filesystem::path(first).parent_path() / "sub");
        EXPECT_EQ(Open(otherSpelling), document);

        EXPECT_EQ(ChildFrames().size(), 2U);
        // Two files, two documents: the third call made none, not even one without a window.
        EXPECT_EQ(TestDoc::s_nAlive, 2);
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), firstWindow);
        EXPECT_EQ(ViewOf(firstWindow)->m_nInitialUpdates, 1) << "the file was not read again";
    });
}

TEST(Documents, AnyExtensionOpensWithTheOneDocumentType)
{
    const std::string path = ScratchFile("notes.txt", "abc");
    RunProgram({}, [&] {
        // A null result and a document of another class both end as null here, so the one ASSERT
        // below covers both.
        auto* document = dynamic_cast<TestDoc*>(Open(path));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->m_nBytesRead, 3U);
        EXPECT_EQ(document->GetTitle(), "notes.txt");
        // The document keeps the resolved path, so the expected one is resolved too. Without that
        // the test would fail where the scratch folder is reached through a symbolic link.
        EXPECT_EQ(document->GetPathName(), std::filesystem::canonical(path).string());
    });
}

// One path that cannot be opened, and the second line of the message it leads to. The name goes
// into the path and also into the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct UnreadableCase {
    const char* name;
    bool folder;
    const char* message;
};

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, ShowsTheFrameworksMessageOverTheNewWindowAndLeavesNoDocument)
{
    // Nothing is created at this path unless the case asks for a folder, so "missing" really is
    // missing.
    const std::string path = ScratchPath(std::string("unreadable-") + GetParam().name);
    if (GetParam().folder)
        std::filesystem::create_directories(path);
    MessageRecorder recorder;
    RunProgram({}, [&] {
        EXPECT_EQ(Open(path), nullptr);
        // An ASSERT, because the checks after it call front(), which is undefined on an empty
        // vector.
        ASSERT_EQ(recorder.m_messages.size(), 1U);
        EXPECT_EQ(recorder.m_messages.front(), path + "\n" + GetParam().message);
        EXPECT_TRUE(recorder.m_childShownAtMessage.front()) << "the document window shows before the file is read";
        EXPECT_TRUE(ChildFrames().empty());
        EXPECT_EQ(TestDoc::s_nAlive, 0);
        EXPECT_EQ(App().m_pMainWnd->GetWindowText(), "Test Frame");
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile,
                         ::testing::Values(UnreadableCase{"missing", false, "The file was not found."},
                                           UnreadableCase{"folder", true, "This is a folder, not a file."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Documents, WindowsOfOneDocumentAreNumberedAndTheLastOneClosesIt)
{
    const std::string path = ScratchFile("tone.tst");
    RunProgram({}, [&] {
        ASSERT_NE(Open(path), nullptr);
        // Gives the open document a second window; no second document is made, as the count of 1
        // after the first close shows.
        App().MainFrame()->OnCommand(afx::ID_WINDOW_NEW);
        auto windows = ChildFrames();
        ASSERT_EQ(windows.size(), 2U);
        // The ":1" and ":2" are there only while the document has more than one window. The main
        // frame's title carries the name without a number.
        EXPECT_EQ(windows[0]->GetWindowText(), "tone.tst:1");
        EXPECT_EQ(windows[1]->GetWindowText(), "tone.tst:2");
        EXPECT_EQ(App().m_pMainWnd->GetWindowText(), "Test Frame - tone.tst");
        EXPECT_EQ(ViewOf(windows[1])->m_nInitialUpdates, 1);

        windows[0]->GetWidget()->close();
        // The list is fetched again after the close, since the old one still holds a pointer to
        // the window that went.
        windows = ChildFrames();
        ASSERT_EQ(windows.size(), 1U);
        EXPECT_EQ(TestDoc::s_nAlive, 1) << "one window still shows the document";
        EXPECT_EQ(windows[0]->GetWindowText(), "tone.tst");

        windows[0]->GetWidget()->close();
        EXPECT_TRUE(ChildFrames().empty());
        EXPECT_EQ(TestDoc::s_nAlive, 0) << "the last view's going closed the document";
        EXPECT_EQ(App().m_pMainWnd->GetWindowText(), "Test Frame");
    });
}

TEST(Documents, FileCloseClosesTheActiveDocumentWithAllItsWindows)
{
    const std::string kept = ScratchFile("kept.tst");
    const std::string closed = ScratchFile("closed.tst");
    RunProgram({}, [&] {
        Open(kept);
        Open(closed);
        App().MainFrame()->OnCommand(afx::ID_WINDOW_NEW);
        ASSERT_EQ(ChildFrames().size(), 3U);
        // The active window is one of two on closed.tst. The command takes both, so three windows
        // become one, where closing just the active window would leave two.
        App().MainFrame()->OnCommand(afx::ID_FILE_CLOSE);
        ASSERT_EQ(ChildFrames().size(), 1U);
        EXPECT_EQ(ChildFrames().front()->GetWindowText(), "kept.tst");
        EXPECT_EQ(TestDoc::s_nAlive, 1);
    });
}

} // namespace
} // namespace testapp
