// The main window's menus and bars: menu 128 while no document is open and
// 129 while one is, each item with its text, id and state; the Window
// menu's list of open windows; the pane keys disabled; the status bar's idle
// text and prompts; the tool bar's tips; View hiding and showing the bars.
#include "tests/support/corvale_session.h"
#include "tests/support/scratch_files.h"

#include "afx/bars.h"
#include "afx/mdichild.h"
#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/filedialog.h"
#include "res/resource.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace apptest {
namespace {

using testsupport::CorvaleSession;
using testsupport::WriteScratchTone;

// One menu line as the user sees it: a popup's title, or an item indented
// under it with its id and state; "----" for a separator.
std::string Line(const QAction& action)
{
    // The early return keeps a separator's own text, id and state out of the line, so separators
    // in a popup all print the same.
    if (action.isSeparator())
        return "  ----";
    std::string line = "  " + action.text().toStdString();
    // An action with id 0 gets no brackets. The Window menu's entries for open windows print that
    // way, as "  &1 tone.wav checked", while Exit prints as "  E&xit [57665]".
    if (const UINT nID = afx::CommandIdOf(&action))
        line += " [" + std::to_string(nID) + "]";
    // The expected lists depend on this order: id, then "disabled", then "checked".
    if (!action.isEnabled())
        line += " disabled";
    if (action.isChecked())
        line += " checked";
    return line;
}

// The whole menu bar, each popup updated as when it opens.
std::vector<std::string> MenuTree(const CorvaleSession& session)
{
    std::vector<std::string> lines;
    for (QMenu* popup : session.MainFrame().GetMenuBarPopups()) {
        // The signal has to go out before actions() is read, because slots connected to it may
        // still change the items' texts and states or the list itself.
        emit popup->aboutToShow();
        lines.push_back(popup->title().toStdString());
        for (const QAction* action : popup->actions())
            lines.push_back(Line(*action));
    }
    return lines;
}

// Reads the titles alone and sends no aboutToShow, so it tells which menu the bar holds and
// nothing about the state of the items.
std::vector<std::string> MenuBarTitles(const CorvaleSession& session)
{
    std::vector<std::string> titles;
    for (QMenu* popup : session.MainFrame().GetMenuBarPopups())
        titles.push_back(popup->title().toStdString());
    return titles;
}

// Searches a single popup, named by its title with the ampersand as in "&File", and returns the
// first item with the id, or nullptr if the popup or the item is missing. Pass a nonzero id, since
// separators and window entries can carry 0.
QAction* Item(const CorvaleSession& session, const char* popup, UINT nID)
{
    if (QMenu* menu = session.Popup(popup))
        for (QAction* action : menu->actions())
            if (afx::CommandIdOf(action) == nID)
                return action;
    return nullptr;
}

CToolBar& ToolBar(const CorvaleSession& session)
{
    // Casting to a reference throws std::bad_cast if the bar has another type, so a mismatch ends
    // the test here and no null pointer travels on.
    return dynamic_cast<CToolBar&>(*session.MainFrame().GetControlBar(AFX_IDW_TOOLBAR));
}

CStatusBar& StatusBar(const CorvaleSession& session)
{
    return dynamic_cast<CStatusBar&>(*session.MainFrame().GetControlBar(AFX_IDW_STATUS_BAR));
}

void ForgetRecentFiles()
{
    // This empties the whole store for the two names, not just the recent files. They are the
    // organization and application names that startup_test.cpp expects of the running program. The
    // temporary writes its change out when it is destroyed, at the end of the statement.
    QSettings("Brackwell", "Corvale").clear();
}

TEST(Menus, WithNoDocumentTheMainMenuShowsItsItemsAndStates)
{
    // Must come before the session starts: with a file left over from another test, the disabled
    // "Recent File" placeholder expected below would be replaced by that file's name.
    ForgetRecentFiles();
    CorvaleSession::Run([](CorvaleSession& session) {
        const std::vector<std::string> expected{
            "&File",
            "  &Open...\tCtrl+O [57601]",
            "  ----",
            "  P&rint Setup... [57606] disabled",
            "  ----",
            "  Recent File [57616] disabled",
            "  ----",
            "  E&xit [57665]",
            "&View",
            "  &Toolbar [59392] checked",
            "  &Status Bar [59393] checked",
            "&Help",
            "  &About Corvale... [57664]",
        };
        EXPECT_EQ(MenuTree(session), expected);
    });
}

TEST(Menus, WithADocumentTheWaveMenuShowsItsItemsTheRecentFileAndTheWindowList)
{
    // With an empty list, tone.wav is sure to be entry 1. It then takes over id 57616, which the
    // placeholder has while the list is empty.
    ForgetRecentFiles();
    CorvaleSession::Run([](CorvaleSession& session) {
        ASSERT_NE(session.Open(WriteScratchTone("tone.wav", 440, 0.2)), nullptr);
        // The comparison is line by line, so the two separators in a row under File are part of
        // the expectation. The last line under Window has no id because it stands for an open
        // window and not for a command.
        const std::vector<std::string> expected{
            "&File",
            "  &Open...\tCtrl+O [57601]",
            "  &Close [57602]",
            "  ----",
            "  ----",
            "  &1 tone.wav [57616]",
            "  ----",
            "  E&xit [57665]",
            "&View",
            "  &Toolbar [59392] checked",
            "  &Status Bar [59393] checked",
            "&Sound",
            "  &Play All [32771]",
            "  &Stop All [32772]",
            "&Window",
            "  &New Window [57648]",
            "  &Cascade [57650]",
            "  &Tile [57651]",
            "  &Arrange Icons [57649]",
            "  ----",
            "  &1 tone.wav checked",
            "&Help",
            "  &About Corvale... [57664]",
        };
        EXPECT_EQ(MenuTree(session), expected);
    });
}

TEST(Menus, WindowListNumbersEveryWindowAndChecksTheActiveOne)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        ASSERT_NE(session.Open(WriteScratchTone("tone.wav", 440, 0.2)), nullptr);
        // Gives tone.wav a second window, which is why both of its entries carry a suffix, ":1"
        // and ":2", while other.wav has none.
        session.MainFrame().OnCommand(ID_WINDOW_NEW);
        ASSERT_NE(session.Open(WriteScratchTone("other.wav", 660, 0.2)), nullptr);
        // Activates the middle window, so that the check mark can't pass merely by sitting on the
        // first entry or on the window opened last.
        session.Windows()[1]->MDIActivate();

        std::vector<std::string> listed;
        QAction* firstEntry = nullptr;
        // Window entries are told from the menu's fixed commands by having no id; separators have
        // none either and are skipped first.
        for (QAction* action : session.Popup("&Window")->actions())
            if (!action->isSeparator() && afx::CommandIdOf(action) == 0) {
                listed.push_back(Line(*action));
                // Keeps the first match: once the pointer is set, later entries leave it alone.
                firstEntry = firstEntry ? firstEntry : action;
            }
        EXPECT_EQ(listed, (std::vector<std::string>{"  &1 tone.wav:1", "  &2 tone.wav:2 checked", "  &3 other.wav"}));
        ASSERT_NE(firstEntry, nullptr);
        EXPECT_EQ(firstEntry->statusTip().toStdString(), "Activate this window");
        // The second window is active at this point, so an entry that did nothing would fail the
        // next check.
        firstEntry->trigger();
        EXPECT_EQ(session.MainFrame().MDIGetActive(), session.Windows()[0]);
    });
}

TEST(Menus, MenuBarSwitchesBetweenTheMainAndTheWaveMenuAsDocumentsOpenAndClose)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        const std::vector<std::string> mainMenu{"&File", "&View", "&Help"};
        const std::vector<std::string> waveMenu{"&File", "&View", "&Sound", "&Window", "&Help"};
        EXPECT_EQ(MenuBarTitles(session), mainMenu);
        ASSERT_NE(session.Open(WriteScratchTone("one.wav", 440, 0.2)), nullptr);
        EXPECT_EQ(MenuBarTitles(session), waveMenu);
        // Two documents are needed to show that the menu changes back with the last one closed and
        // not with the first.
        ASSERT_NE(session.Open(WriteScratchTone("two.wav", 660, 0.2)), nullptr);
        session.MainFrame().OnCommand(ID_FILE_CLOSE);
        EXPECT_EQ(MenuBarTitles(session), waveMenu) << "one document is still open";
        session.MainFrame().OnCommand(ID_FILE_CLOSE);
        EXPECT_TRUE(session.Windows().empty());
        EXPECT_EQ(MenuBarTitles(session), mainMenu);
    });
}

// Asks the command route whether a command is enabled, as a menu item or
// button does.
bool Enabled(CMainFrame& frame, UINT nID)
{
    // The answer is left in the state object and no widget takes part, so this also works for
    // commands that have no menu item, such as the pane keys.
    afx::TestCmdUI state(nID);
    afx::DoUpdate(state, frame, TRUE);
    return state.m_bEnabled;
}

TEST(Accelerators, CtrlOOpensAndThePaneKeysAreDisabledWithOrWithoutADocument)
{
    int openDialogs = 0;
    // Returning nullopt acts as a cancelled dialog: the call is counted and no document opens, so
    // the first pass of the loop below really runs without one.
    afx::SetOpenFileDialogHandler([&openDialogs](const afx::OpenFileRequest&) -> std::optional<std::string> {
        ++openDialogs;
        return std::nullopt;
    });
    CorvaleSession::Run([&](CorvaleSession& session) {
        QWidget* window = session.MainFrame().GetWidget();
        // Qt matches shortcuts against the active window, so the key press has to wait until this
        // one is active.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(openDialogs, 1);

        // The order matters: the document opened in the second pass stays open for the key presses
        // after the loop.
        for (const bool withDocument : {false, true}) {
            SCOPED_TRACE(withDocument ? "with a document" : "without a document");
            if (withDocument) {
                ASSERT_NE(session.Open(WriteScratchTone("pane.wav", 440, 0.2)), nullptr);
            }
            EXPECT_FALSE(Enabled(session.MainFrame(), ID_NEXT_PANE));
            EXPECT_FALSE(Enabled(session.MainFrame(), ID_PREV_PANE));
            EXPECT_TRUE(Enabled(session.MainFrame(), ID_FILE_OPEN));
        }
        // With one document open, neither key may add or close a window or bring up a message.
        QTest::keyClick(window, Qt::Key_F6);
        QTest::keyClick(window, Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(session.Windows().size(), 1U);
        EXPECT_TRUE(session.Messages().empty());
    });
    // The handler holds a reference to the local openDialogs and must be gone before the test
    // returns. A failed ASSERT above leaves only the lambda, so this line is still reached.
    afx::SetOpenFileDialogHandler({});
}

TEST(StatusBar, ShowsReadyWhenIdleAndTheHighlightedMenuItemsPrompt)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        CStatusBar& bar = StatusBar(session);
        // Idle processing is called by hand, because the test checks the text straight away
        // without waiting for the message loop.
        theApp.OnIdle(0);
        EXPECT_EQ(bar.GetPaneText(0), "Ready");

        auto* window = qobject_cast<QMainWindow*>(session.MainFrame().GetWidget());
        QMenu* file = session.Popup("&File");
        // Opens the popup through the menu bar, as a user would; it must be on screen before mouse
        // moves over its items can highlight them.
        window->menuBar()->setActiveAction(file->menuAction());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::mouseMove(file, file->actionGeometry(Item(session, "&File", ID_APP_EXIT)).center());
        EXPECT_EQ(bar.GetPaneText(0), "Quit the application; prompts to save documents");
        // Moving on to a second item shows that the prompt follows the highlight and doesn't stay
        // with the first item.
        QTest::mouseMove(file, file->actionGeometry(Item(session, "&File", ID_FILE_OPEN)).center());
        EXPECT_EQ(bar.GetPaneText(0), "Open an existing document");
        // One Escape goes to the popup and one to the menu bar, so that no item is left
        // highlighted when the idle text is checked.
        QTest::keyClick(file, Qt::Key_Escape);
        QTest::keyClick(window->menuBar(), Qt::Key_Escape);
        theApp.OnIdle(0);
        EXPECT_EQ(bar.GetPaneText(0), "Ready");
    });
}

TEST(StatusBar, ShowsTheHoveredToolButtonsPrompt)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        auto* toolBar = qobject_cast<QToolBar*>(ToolBar(session).GetWidget());
        // The mouse has to move over the button's widget, as a QAction has no area of its own.
        // widgetForAction gives null for an action the bar doesn't hold, hence the ASSERT before
        // the moves.
        QWidget* playAll = toolBar->widgetForAction(ToolBar(session).GetButton(ID_SOUND_PLAYALL));
        QWidget* about = toolBar->widgetForAction(ToolBar(session).GetButton(ID_APP_ABOUT));
        ASSERT_TRUE(playAll && about);
        QTest::mouseMove(playAll);
        EXPECT_EQ(StatusBar(session).GetPaneText(0), "Play all open sound buffers");
        QTest::mouseMove(about);
        EXPECT_EQ(StatusBar(session).GetPaneText(0), "Display program information, version number and copyright");
    });
}

TEST(ToolBar, OpenAndAboutHaveTipsAndPlayAllAndStopAllNone)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        CToolBar& bar = ToolBar(session);
        auto* toolBar = qobject_cast<QToolBar*>(bar.GetWidget());
        const std::pair<UINT, const char*> tips[] = {
            {ID_FILE_OPEN, "Open"},
            {ID_SOUND_PLAYALL, ""},
            {ID_SOUND_STOPALL, ""},
            {ID_APP_ABOUT, "About"},
        };
        for (const auto& [nID, tip] : tips) {
            QAction* button = bar.GetButton(nID);
            ASSERT_NE(button, nullptr) << nID;
            // The tip is read from the widget, where the user meets it. QAction::toolTip falls
            // back on the action's text when no tip is set, so an empty tip might not show there.
            EXPECT_EQ(toolBar->widgetForAction(button)->toolTip().toStdString(), tip) << nID;
        }
    });
}

} // namespace
} // namespace apptest
