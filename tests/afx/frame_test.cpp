// The main frame: its menu bar follows the active document window, menu
// items, accelerators and tool buttons route their commands and are
// disabled without a handler, the bars show tips, prompts and lock states,
// the MDI client walks the windows in activation order, and the standard
// Window, View, File > Open and Exit commands work.
#include "tests/afx/testapp.h"

#include "afx/commandids.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/filedialog.h"
#include "platform/afx/keylocks.h"
#include "tests/afx/testresources.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <gtest/gtest.h>

namespace testapp {
namespace {

// The titles of the menu bar's popups from left to right, with the "&" that marks the access key
// still in them.
std::vector<std::string> MenuBarTitles()
{
    std::vector<std::string> titles;
    for (QMenu* popup : App().MainFrame()->GetMenuBarPopups())
        titles.push_back(popup->title().toStdString());
    return titles;
}

// Opens a popup's menu the way the user does, so that it updates its items.
QAction* Item(const char* popupTitle, UINT nID)
{
    QMenu* popup = MenuBarPopup(popupTitle);
    if (!popup)
        return nullptr;
    // Emitting the signal runs the update without putting a menu on the screen. Enabled and
    // checked states read from the items are current only after this, so the tests call Item again
    // for each new look.
    emit popup->aboutToShow();
    for (QAction* action : popup->actions())
        if (afx::CommandIdOf(action) == nID)
            return action;
    // Null stands for a missing popup as well as for a missing item.
    return nullptr;
}

TEST(MainFrame, MenuBarShowsTheDocumentMenuWhileADocumentWindowIsActive)
{
    RunProgram({}, [] {
        const std::vector<std::string> mainMenu{"&File", "&Test", "&View"};
        // The two menus differ only in the third popup: "&Window" takes the place of "&View" while
        // a document window is active.
        const std::vector<std::string> documentMenu{"&File", "&Test", "&Window"};
        EXPECT_EQ(MenuBarTitles(), mainMenu);
        CDocument* document = OpenScratchDocument("menu.tst");
        EXPECT_EQ(MenuBarTitles(), documentMenu);
        // This closes the document and its window, so the pointer must not be used after it.
        document->OnCloseDocument();
        EXPECT_EQ(MenuBarTitles(), mainMenu);
    });
}

// One menu item and the state it should have. withDocument decides whether a document window, and
// with it a view that can handle commands, is open when the menu is looked at.
struct ItemCase {
    const char* popup;
    UINT nID;
    bool withDocument;
    bool enabled;
};

class MenuItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(MenuItems, AreEnabledExactlyWhenSomethingHandlesThem)
{
    const ItemCase& item = GetParam();
    RunProgram({}, [&] {
        if (item.withDocument)
            OpenScratchDocument("items.tst");
        QAction* action = Item(item.popup, item.nID);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), item.enabled);
    });
}

// ID_TEST_UNHANDLED is tried with and without a document and is disabled both times.
// ID_TEST_DISABLED is off for another reason: its update function says so.
INSTANTIATE_TEST_SUITE_P(Cases, MenuItems,
                         ::testing::Values(ItemCase{"&Test", ID_TEST_UNHANDLED, false, false},
                                           ItemCase{"&Test", ID_TEST_FRAME, false, true},
                                           ItemCase{"&File", afx::ID_FILE_OPEN, false, true},
                                           ItemCase{"&File", afx::ID_APP_EXIT, false, true},
                                           ItemCase{"&Test", ID_TEST_HANDLED, true, true},
                                           ItemCase{"&Test", ID_TEST_UNHANDLED, true, false},
                                           ItemCase{"&Test", ID_TEST_DISABLED, true, false},
                                           ItemCase{"&File", afx::ID_FILE_CLOSE, true, true},
                                           ItemCase{"&Window", afx::ID_WINDOW_TILE_HORZ, true, true}));

TEST(MainFrame, MenuItemsAndAcceleratorsRouteToViewFrameAndApplication)
{
    RunProgram({}, [] {
        OpenScratchDocument("route.tst");
        TestView* view = ViewOf(App().MainFrame()->MDIGetActive());
        ASSERT_NE(view, nullptr);

        // Qt ignores trigger() on a disabled action. Item has just updated the menu, so the count
        // also shows that the item was enabled.
        Item("&Test", ID_TEST_HANDLED)->trigger();
        EXPECT_EQ(view->m_nHandled, 1);

        QWidget* window = App().m_pMainWnd->GetWidget();
        window->activateWindow();
        // Shortcuts work only in the active window, and activation arrives as an event, so the key
        // presses have to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(view->m_nHandled, 2);
        // Ctrl+D belongs to the command that its update disables. The key goes past the menu, so
        // the state must be checked on this way too.
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(view->m_nDisabledRuns, 0) << "a command its update disables is not carried out";

        App().MainFrame()->OnCommand(ID_TEST_FRAME);
        EXPECT_EQ(App().MainFrame()->m_nFrameCommands, 1);
    });
}

TEST(ToolBar, ButtonsFollowTheirHandlersWhenIdleAndShowTipsAndPrompts)
{
    RunProgram({}, [] {
        CToolBar& bar = App().MainFrame()->m_wndToolBar;
        QAction* open = bar.GetButton(afx::ID_FILE_OPEN);
        QAction* handled = bar.GetButton(ID_TEST_HANDLED);
        QAction* unhandled = bar.GetButton(ID_TEST_UNHANDLED);
        ASSERT_TRUE(open && handled && unhandled);

        // Button states are renewed in idle processing. The test calls it directly, before and
        // after opening the document, and does not wait for the event loop to get there.
        AfxGetApp()->OnIdle(0);
        EXPECT_TRUE(open->isEnabled());
        EXPECT_FALSE(handled->isEnabled()) << "no document, no view to handle it";
        EXPECT_FALSE(unhandled->isEnabled());
        OpenScratchDocument("bar.tst");
        AfxGetApp()->OnIdle(0);
        EXPECT_TRUE(handled->isEnabled());

        EXPECT_EQ(open->toolTip().toStdString(), "Open");
        // One resource string feeds both texts: its prompt becomes the status tip and its tip part
        // the tool tip.
        EXPECT_EQ(open->statusTip().toStdString(), "Open an existing document");
        EXPECT_EQ(unhandled->toolTip().toStdString(), "") << "a prompt without a tip part has no tool tip";
        EXPECT_EQ(unhandled->statusTip().toStdString(), "Handled by nobody");
        auto* toolBar = qobject_cast<QToolBar*>(bar.GetWidget());
        ASSERT_NE(toolBar, nullptr);
        EXPECT_FALSE(toolBar->isMovable());

        // Clears the two tip flags and keeps the rest of the style. The existing buttons must lose
        // their texts at once, without being made again.
        bar.SetBarStyle(bar.GetBarStyle() & ~(CBRS_TOOLTIPS | CBRS_FLYBY));
        EXPECT_EQ(open->toolTip().toStdString(), "");
        EXPECT_EQ(open->statusTip().toStdString(), "");
    });
}

TEST(StatusBar, ShowsReadyAndTheLockIndicatorsOnlyWhileTheirLockIsOn)
{
    bool capsLock = false;
    // Replaces the real keyboard, so the result does not depend on the locks of the machine
    // running the test. Only Caps Lock can be reported as on, and only when the variable says so.
    afx::SetKeyLockSource([&capsLock](afx::KeyLock lock) { return lock == afx::KeyLock::Caps && capsLock; });
    RunProgram({}, [&] {
        CStatusBar& bar = App().MainFrame()->m_wndStatusBar;
        AfxGetApp()->OnIdle(0);
        EXPECT_EQ(bar.GetPaneText(0), "Ready");
        // Indicator panes are found by command ID, not by a fixed index, so the test does not
        // depend on their order.
        EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(afx::ID_INDICATOR_CAPS)), "");
        EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(afx::ID_INDICATOR_NUM)), "");

        // Changing the variable alone shows nothing; the pane changes when the next idle call asks
        // the source again.
        capsLock = true;
        AfxGetApp()->OnIdle(0);
        EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(afx::ID_INDICATOR_CAPS)), "CAP");
        EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(afx::ID_INDICATOR_SCRL)), "");

        // A temporary message covers the text of the first pane, and GetPaneText must give what is
        // shown, not "Ready" behind it.
        qobject_cast<QStatusBar*>(bar.GetWidget())->showMessage(QStringLiteral("Open an existing document"));
        EXPECT_EQ(bar.GetPaneText(0), "Open an existing document");
    });
    // The source refers to a local of this test, so it is taken out before that local goes and
    // before another test asks it.
    afx::SetKeyLockSource({});
}

// Runs the event loop as the program does, waiting for events in between.
void RunEventLoopFor(int milliseconds)
{
    // A loop of its own, which the single-shot timer ends. It also sleeps between events, so idle
    // processing gets its turn as in normal use.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The bars are updated after the events that change what they show (here
// a document window opening, and a command), once each, and not at every
// turn of the event loop.
TEST(StatusBar, LockIndicatorsAreReadAfterEventsThatChangeThemNotOnEveryWake)
{
    // Counts calls to the source. One update of the status bar asks once for each of the three
    // indicators, so reads divided by three are updates.
    int reads = 0;
    afx::SetKeyLockSource([&reads](afx::KeyLock) {
        ++reads;
        return false;
    });
    RunProgram({}, [&] {
        // Lets the updates caused by starting up finish, so that they are not counted below.
        RunEventLoopFor(20);
        const int settled = reads;
        QTimer ticking;
        // The timer wakes the loop about every millisecond but is connected to nothing. An update
        // on each wake would add dozens of reads in the 50 ms.
        ticking.start(1);
        RunEventLoopFor(50);
        EXPECT_EQ(reads, settled) << "the event loop woke again and again";

        OpenScratchDocument("wake.tst");
        RunEventLoopFor(20);
        EXPECT_EQ(reads, settled + 3) << "one update, three indicators, after the window opened";
        // The two commands come without a turn of the loop between them, so they share one update:
        // three more reads, not six.
        App().MainFrame()->OnCommand(ID_TEST_FRAME);
        App().MainFrame()->OnCommand(ID_TEST_FRAME);
        RunEventLoopFor(20);
        EXPECT_EQ(reads, settled + 6) << "one update after two commands";
    });
    // The source counts into a local, so it must not stay installed after the test.
    afx::SetKeyLockSource({});
}

TEST(StatusBar, ShowsTheStatusTipOfTheMenuItemUnderTheMouse)
{
    RunProgram({}, [] {
        QAction* open = Item("&File", afx::ID_FILE_OPEN);
        ASSERT_NE(open, nullptr);
        // Sends the widget the status tip event that Qt sends when the mouse rests on the item, so
        // no mouse has to be moved.
        open->showStatusText(App().m_pMainWnd->GetWidget());
        EXPECT_EQ(App().MainFrame()->m_wndStatusBar.GetPaneText(0), "Open an existing document");
    });
}

TEST(MainFrame, ViewMenuHidesAndShowsTheBars)
{
    RunProgram({}, [] {
        CToolBar& toolBar = App().MainFrame()->m_wndToolBar;
        CStatusBar& statusBar = App().MainFrame()->m_wndStatusBar;
        ASSERT_TRUE(toolBar.IsVisible());
        EXPECT_TRUE(Item("&View", afx::ID_VIEW_TOOLBAR)->isChecked());

        // Each step fetches the item again, because the check mark is set when the menu is about
        // to show and not when the bar changes.
        Item("&View", afx::ID_VIEW_TOOLBAR)->trigger();
        EXPECT_FALSE(toolBar.IsVisible());
        EXPECT_FALSE(Item("&View", afx::ID_VIEW_TOOLBAR)->isChecked());
        Item("&View", afx::ID_VIEW_STATUS_BAR)->trigger();
        EXPECT_FALSE(statusBar.IsVisible());

        // Only the toolbar comes back. The status bar staying hidden shows that the two commands
        // do not affect each other.
        Item("&View", afx::ID_VIEW_TOOLBAR)->trigger();
        EXPECT_TRUE(toolBar.IsVisible());
        EXPECT_FALSE(statusBar.IsVisible());
    });
}

TEST(MdiClient, NextWindowWalksEveryWindowOnceInActivationOrder)
{
    RunProgram({}, [] {
        OpenScratchDocument("a.tst");
        OpenScratchDocument("b.tst");
        OpenScratchDocument("c.tst");
        const auto windows = ChildFrames();
        ASSERT_EQ(windows.size(), 3U);
        // The window opened last would be active. Starting from the first makes the expected walk
        // equal to the list itself.
        windows[0]->MDIActivate();
        std::vector<CMDIChildWnd*> visited;
        // The active window is noted before each step, so three rounds record a, b and c, and the
        // third message has already moved on to a again.
        for (int step = 0; step < 3; ++step) {
            visited.push_back(App().MainFrame()->MDIGetActive());
            ::SendMessage(App().MainFrame()->m_hWndMDIClient, WM_MDINEXT, 0, 0);
        }
        EXPECT_EQ(visited, windows);
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), windows[0]) << "back to the first";
        EXPECT_EQ(App().m_pMainWnd->GetWindowText(), "Test Frame - a.tst");
    });
}

// The framework moves its active window at once and lets Qt catch up on
// the next turn of the event loop: afterwards the widget the user sees as
// active, and the keyboard focus, are the framework's active window.
TEST(MdiClient, QtFollowsTheActiveWindowOnceTheEventLoopTurns)
{
    RunProgram({}, [] {
        OpenScratchDocument("a.tst");
        OpenScratchDocument("b.tst");
        const auto windows = ChildFrames();
        ASSERT_EQ(windows.size(), 2U);
        windows[0]->MDIActivate();
        ::SendMessage(App().MainFrame()->m_hWndMDIClient, WM_MDINEXT, 0, 0);
        CMDIChildWnd* const active = App().MainFrame()->MDIGetActive();
        // With two windows, one step from the first must reach the second. This holds before the
        // event loop has turned, while Qt may still show the other as active.
        ASSERT_EQ(active, windows[1]);
        // Runs the event loop, in which Qt catches up. Checking the widgets without it would look
        // at the old state.
        QTest::qWait(50);
        EXPECT_TRUE(active->GetWidget()->windowState() & Qt::WindowActive) << "drawn as the active window";
        EXPECT_FALSE(windows[0]->GetWidget()->windowState() & Qt::WindowActive) << "the other drawn inactive";
        QWidget* focus = QApplication::focusWidget();
        // The focus may be on the window itself or on something inside it. With no focus widget at
        // all, both comparisons are false and the check fails as it should.
        EXPECT_TRUE(focus == active->GetWidget() || active->GetWidget()->isAncestorOf(focus))
            << "keyboard focus is in the active window";
    });
}

TEST(MainFrame, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    RunProgram({}, [] {
        OpenScratchDocument("first.tst");
        OpenScratchDocument("second.tst");
        QMenu* window = MenuBarPopup("&Window");
        ASSERT_NE(window, nullptr);
        // The entries for the open windows are brought up to date when the menu is about to show,
        // so the signal has to come before the list is read.
        emit window->aboutToShow();
        std::vector<std::string> listed;
        QAction* firstEntry = nullptr;
        // Window entries carry no command ID, which tells them from the fixed commands. A
        // separator has none either and is left out by its own test.
        for (QAction* action : window->actions())
            if (!action->isSeparator() && afx::CommandIdOf(action) == 0) {
                // The star marks the checked entry, which is the active window; here it is the
                // second, as that was opened last.
                listed.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
                // Keeps the first match and ignores the later ones.
                firstEntry = firstEntry ? firstEntry : action;
            }
        EXPECT_EQ(listed, (std::vector<std::string>{"&1 first.tst", "&2 second.tst *"}));
        ASSERT_NE(firstEntry, nullptr);
        EXPECT_EQ(firstEntry->statusTip().toStdString(), "Activate this window");
        firstEntry->trigger();
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), ChildFrames().front());
    });
}

TEST(MainFrame, FileOpenAsksForAnExistingFileWithTheTemplatesFilters)
{
    const std::string path = ScratchFile("chosen.tst");
    std::vector<afx::OpenFileRequest> requests;
    // Takes the place of the dialog: it records what was asked for and answers as if the user had
    // picked the file.
    afx::SetOpenFileDialogHandler([&](const afx::OpenFileRequest& request) -> std::optional<std::string> {
        requests.push_back(request);
        return path;
    });
    RunProgram({}, [] {
        App().MainFrame()->OnCommand(afx::ID_FILE_OPEN);
        ASSERT_EQ(ChildFrames().size(), 1U);
        EXPECT_EQ(ChildFrames().front()->GetWindowText(), "chosen.tst");
    });
    // Taken out before the ASSERT below, which could return early and leave a handler that refers
    // to dead locals.
    afx::SetOpenFileDialogHandler({});
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests.front().title, "Open");
    // The first filter comes from the document template, and the one for all files is added after
    // it.
    EXPECT_EQ(requests.front().filters, (std::vector<std::string>{"Test Files (*.tst)", "All Files (*.*)"}));
}

TEST(MainFrame, ExitClosesEveryDocumentAndEndsTheLoop)
{
    bool exited = false;
    const int status = RunProgram({}, [&] {
        OpenScratchDocument("x.tst");
        OpenScratchDocument("y.tst");
        // The command closes the documents and the main frame before it returns, so nothing after
        // it may go through MainFrame().
        App().MainFrame()->OnCommand(afx::ID_APP_EXIT);
        // Noted inside the run and checked outside it, which shows that the window had gone by the
        // time the command returned and not only when the program ended.
        exited = AfxGetApp()->m_pMainWnd == nullptr;
        EXPECT_EQ(TestDoc::s_nAlive, 0);
    });
    EXPECT_TRUE(exited);
    EXPECT_EQ(status, 0);
}

TEST(MainFrame, DroppedFilesOpenAndDroppedFoldersAreIgnored)
{
    const std::string file = ScratchFile("dropped.tst");
    const std::string folder = ScratchPath("");
    MessageRecorder recorder;
    RunProgram({}, [&] {
        // The folder comes first, so the test also shows that skipping it does not stop the file
        // after it from opening.
        App().MainFrame()->OnDropFiles({folder, file});
        ASSERT_EQ(ChildFrames().size(), 1U);
        EXPECT_EQ(ChildFrames().front()->GetWindowText(), "dropped.tst");
    });
    // A dropped folder is passed over in silence, whereas opening one by its path shows an error
    // message.
    EXPECT_TRUE(recorder.m_messages.empty());
}

TEST(ChildFrame, HasNoSizingBorderAndNoMinimizeOrMaximizeButton)
{
    RunProgram({}, [] {
        OpenScratchDocument("style.tst");
        CMDIChildWnd* child = App().MainFrame()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetStyle(), 0x50C88000U);
        const Qt::WindowFlags flags = child->GetWidget()->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        // An equal minimum and maximum leaves Qt no other size to give the window, neither by
        // dragging nor by code that resizes it.
        EXPECT_EQ(child->GetWidget()->minimumSize(), child->GetWidget()->maximumSize()) << "fixed size";
        auto* subWindow = qobject_cast<QMdiSubWindow*>(child->GetWidget());
        ASSERT_NE(subWindow, nullptr);
        // Removing the button would not be enough if the system menu still offered the same
        // command.
        for (QAction* action : subWindow->systemMenu()->actions())
            EXPECT_FALSE(action->text().contains(QLatin1String("Maximize"))) << action->text().toStdString();
    });
}

// Opens the File menu, so that its list is renewed, and returns the texts of the recent file
// entries in order, with the disabled ones marked.
std::vector<std::string> RecentEntries()
{
    std::vector<std::string> entries;
    QMenu* file = MenuBarPopup("&File");
    emit file->aboutToShow();
    for (QAction* action : file->actions()) {
        const UINT nID = afx::CommandIdOf(action);
        // The entries have a block of consecutive command IDs, and the range test picks them out
        // wherever they stand in the menu.
        if (nID >= afx::ID_FILE_MRU_FILE1 && nID <= afx::ID_FILE_MRU_FILE16)
            entries.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (disabled)"));
    }
    return entries;
}

// The entry at a zero-based position: index 1 is the one shown as "&2". It does not renew the
// menu, so RecentEntries has to be called first.
QAction* RecentEntry(int index)
{
    for (QAction* action : MenuBarPopup("&File")->actions())
        if (afx::CommandIdOf(action) == afx::ID_FILE_MRU_FILE1 + static_cast<UINT>(index))
            return action;
    return nullptr;
}

TEST(RecentFiles, OpenedFilesFillTheFileMenuOfTheNextRunAndAFailingEntryLeaves)
{
    // The list outlives a run in these settings, so entries left by earlier tests would spoil the
    // first check.
    QSettings("Corvale Tests", "Tester").clear();
    const std::string older = ScratchFile("older.tst");
    const std::string newer = ScratchFile("newer.tst");
    RunProgram({}, [&] {
        // With no files yet the menu shows one disabled placeholder in place of a list.
        EXPECT_EQ(RecentEntries(), std::vector<std::string>{"Recent File (disabled)"});
        AfxGetApp()->OpenDocumentFile(older.c_str());
        AfxGetApp()->OpenDocumentFile(newer.c_str());
    });
    // Made after the first run, so it records only the messages of the second.
    MessageRecorder recorder;
    RunProgram({}, [&] {
        // The latest file comes first, and the list was read back by a new run of the program.
        EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 newer.tst", "&2 older.tst"}));
        // The file goes while its entry stays: the list does not check that files exist until one
        // is chosen.
        std::filesystem::remove(newer);
        ASSERT_NE(RecentEntry(1), nullptr);
        // Index 1 is older.tst, which opens and moves to the front. That pushes newer.tst to index
        // 1 for the next step.
        RecentEntry(1)->trigger();
        ASSERT_EQ(ChildFrames().size(), 1U);
        EXPECT_EQ(ChildFrames().front()->GetWindowText(), "older.tst");
        EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 older.tst", "&2 newer.tst"}));
        ASSERT_NE(RecentEntry(1), nullptr);
        // The same index now means the deleted file. Opening it fails with a message, and the
        // entry is dropped from the list.
        RecentEntry(1)->trigger();
        EXPECT_EQ(RecentEntries(), std::vector<std::string>{"&1 older.tst"});
    });
    EXPECT_EQ(recorder.m_messages.size(), 1U) << "the failed entry's file error";
}

} // namespace
} // namespace testapp
