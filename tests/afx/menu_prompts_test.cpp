// What the menus show and say: the status bar shows the prompt of the item
// under the mouse, or reached with the arrow keys, whether the item is
// enabled or greyed, and for the items
// of a document window's system menu; every separator of a menu resource
// shows; the system menu holds Move, Close and Next, whose keys Ctrl+F4 and
// Ctrl+F6 work wherever the focus is in the main window; closing the
// active window activates the one below it.
#include "tests/afx/testapp.h"

#include "afx/commandids.h"
#include "platform/afx/cmdui.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace testapp {
namespace {

QAction* ItemOf(QMenu& menu, UINT nID)
{
    for (QAction* action : menu.actions())
        if (afx::CommandIdOf(action) == nID)
            return action;
    return nullptr;
}

std::string StatusMessage()
{
    return App().MainFrame()->m_wndStatusBar.GetPaneText(0);
}

// Opens `menu` on the screen, as the user does, with the mouse away from
// it: a menu takes no notice of the mouse until it moves from where the
// menu opened.
void Show(QMenu& menu)
{
    QWidget* window = App().m_pMainWnd->GetWidget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::mouseMove(window, QPoint(window->width() - 1, window->height() - 1));
    menu.popup(window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
}

// What the status bar says with the mouse over `action` of the open `menu`.
std::string PromptUnderMouse(QMenu& menu, QAction* action)
{
    QTest::mouseMove(&menu, menu.actionGeometry(action).center());
    QCoreApplication::processEvents();
    return StatusMessage();
}

TEST(MenuPrompts, ShowForEnabledAndGreyedItemsAndLeaveWithTheMenu)
{
    RunProgram({}, [] {
        QMenu* file = MenuBarPopup("&File");
        ASSERT_NE(file, nullptr);
        Show(*file);
        QAction* recent = ItemOf(*file, afx::ID_FILE_MRU_FILE1);
        QAction* open = ItemOf(*file, afx::ID_FILE_OPEN);
        ASSERT_TRUE(recent && open);
        ASSERT_FALSE(recent->isEnabled());

        EXPECT_EQ(PromptUnderMouse(*file, recent), "Open this document") << "greyed";
        EXPECT_EQ(PromptUnderMouse(*file, open), "Open an existing document");
        EXPECT_EQ(PromptUnderMouse(*file, recent), "Open this document") << "back on the greyed item";
        file->hide();
        EXPECT_EQ(StatusMessage(), "Ready");
    });
}

// The keyboard walks every item, greyed or not, showing each one's prompt.
TEST(MenuPrompts, ArrowKeysReachGreyedItemsAndShowTheirPrompts)
{
    RunProgram({}, [] {
        QMenu* file = MenuBarPopup("&File");
        ASSERT_NE(file, nullptr);
        Show(*file);
        const auto down = [file] {
            QTest::keyClick(file, Qt::Key_Down);
            QCoreApplication::processEvents();
            return std::make_pair(afx::CommandIdOf(file->activeAction()), StatusMessage());
        };
        EXPECT_EQ(down(), std::make_pair(afx::ID_FILE_OPEN, std::string("Open an existing document")));
        EXPECT_EQ(down(), std::make_pair(afx::ID_FILE_MRU_FILE1, std::string("Open this document"))) << "greyed";
        EXPECT_EQ(down().first, afx::ID_APP_EXIT);
        QTest::keyClick(file, Qt::Key_Up);
        QCoreApplication::processEvents();
        EXPECT_EQ(StatusMessage(), "Open this document") << "back on the greyed item";
        QTest::keyClick(file, Qt::Key_Return);
        EXPECT_TRUE(file->isVisible()) << "a greyed item does nothing when chosen";
        file->hide();
        EXPECT_EQ(StatusMessage(), "Ready");
    });
}

TEST(MenuSeparators, EverySeparatorOfTheResourceShowsEvenTwoInARow)
{
    RunProgram({}, [] {
        OpenScratchDocument("separators.tst");
        QMenu* file = MenuBarPopup("&File");
        ASSERT_NE(file, nullptr);
        Show(*file);
        std::vector<QRect> separators;
        for (QAction* action : file->actions())
            if (action->isSeparator())
                separators.push_back(file->actionGeometry(action));
        ASSERT_EQ(separators.size(), 3U);
        for (const QRect& separator : separators)
            EXPECT_GT(separator.height(), 0);
        EXPECT_GE(separators[1].top(), separators[0].bottom()) << "the second of the pair is a line of its own";
        file->hide();
    });
}

std::vector<std::string> Texts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions())
        if (action->isVisible())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

QMenu& SystemMenuOf(CMDIChildWnd& child)
{
    return *qobject_cast<QMdiSubWindow*>(child.GetWidget())->systemMenu();
}

TEST(DocumentWindowSystemMenu, HoldsMoveCloseAndNextEachWithItsPrompt)
{
    RunProgram({}, [] {
        OpenScratchDocument("first.tst");
        OpenScratchDocument("second.tst");
        CMDIChildWnd* second = App().MainFrame()->MDIGetActive();
        ASSERT_NE(second, nullptr);
        QMenu& menu = SystemMenuOf(*second);
        EXPECT_EQ(Texts(menu), (std::vector<std::string>{"&Move", "-", "&Close\tCtrl+F4", "-", "Nex&t\tCtrl+F6"}));

        Show(menu);
        const std::vector<std::string> expected{"Change the window position",
                                                "Close the active window and prompts to save the documents",
                                                "Switch to the next document window"};
        std::vector<std::string> prompts;
        for (QAction* action : menu.actions())
            if (action->isVisible() && !action->isSeparator())
                prompts.push_back(PromptUnderMouse(menu, action));
        EXPECT_EQ(prompts, expected);
        menu.hide();

        menu.actions().back()->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), ChildFrames().front()) << "Next";
        SystemMenuOf(*second).actions()[2]->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(ChildFrames().size(), 1U) << "Close";
    });
}

TEST(DocumentWindowKeys, CtrlF6ActivatesTheNextWindowAndCtrlF4ClosesTheActiveOne)
{
    RunProgram({}, [] {
        OpenScratchDocument("a.tst");
        OpenScratchDocument("b.tst");
        OpenScratchDocument("c.tst");
        const std::vector<CMDIChildWnd*> windows = ChildFrames();
        QWidget* mainWindow = App().m_pMainWnd->GetWidget();
        mainWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow));
        // The keys reach the frame from the focused control in the form.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(windows[2]->GetWidget()->isAncestorOf(focus));

        QTest::keyClick(focus, Qt::Key_F6, Qt::ControlModifier);
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), windows[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), windows[2]) << "Ctrl+Shift+F6 goes back";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(ChildFrames(), (std::vector<CMDIChildWnd*>{windows[0], windows[1]}));
        EXPECT_EQ(App().MainFrame()->MDIGetActive(), windows[1]) << "the window below the closed one";
        EXPECT_EQ(TestDoc::s_nAlive, 2) << "its document closed with its only window";
    });
}

} // namespace
} // namespace testapp
