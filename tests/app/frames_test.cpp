// The main frame's bars as created, its refusal to load without its tool
// bar, the captions, the document windows' fixed form size through Cascade
// and Tile, the icons, the About box and the version the program reports.
#include "platform/afx/pixelart.h"
#include "tests/support/corvale_session.h"
#include "tests/support/scratch_files.h"

#include "afx/bars.h"
#include "afx/mdichild.h"
#include "app/child_frame.h"
#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/keylocks.h"
#include "res/resource.h"
#include "res/resource_table.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace apptest {
namespace {

using testsupport::CorvaleSession;
using testsupport::WriteScratchTone;

// The bar must exist, since the pointer is dereferenced unchecked. Callers cast the reference with
// dynamic_cast, which throws std::bad_cast if the bar is of another type.
CControlBar& Bar(const CorvaleSession& session, UINT nID)
{
    return *session.MainFrame().GetControlBar(nID);
}

TEST(MainFrame, HasAFlatFixedToolBarOnTopAndAStatusBarWithTheMessagePaneAndThreeLocks)
{
    // Declared outside the scenario because the lock source reads it by reference: changing it
    // later in the test acts as pressing Num Lock.
    bool bNumLock = false;
    // Replaces the real keyboard state, so the panes do not depend on the locks of the machine
    // running the test. Caps and Scroll Lock read as off throughout.
    const afx::KeyLockSource previous =
        afx::SetKeyLockSource([&bNumLock](afx::KeyLock lock) { return lock == afx::KeyLock::Num && bNumLock; });
    CorvaleSession::Run([&](CorvaleSession& session) {
        auto& toolBar = dynamic_cast<CToolBar&>(Bar(session, AFX_IDW_TOOLBAR));
        EXPECT_EQ(toolBar.GetStyle(), 0x50002000U);
        EXPECT_EQ(toolBar.GetBarStyle(), CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE | CBRS_TOOLTIPS | CBRS_FLYBY);
        auto* window = qobject_cast<QMainWindow*>(session.MainFrame().GetWidget());
        auto* bar = qobject_cast<QToolBar*>(toolBar.GetWidget());
        ASSERT_TRUE(window && bar);
        EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_FALSE(bar->isMovable());
        EXPECT_FALSE(bar->isFloatable());
        std::vector<UINT> buttons;
        // Separators are recorded as 0, so the comparison covers the place of the gap as well as
        // the order of the commands.
        for (QAction* action : bar->actions())
            buttons.push_back(action->isSeparator() ? 0 : afx::CommandIdOf(action));
        EXPECT_EQ(buttons, (std::vector<UINT>{ID_FILE_OPEN, 0, ID_SOUND_PLAYALL, ID_SOUND_STOPALL, ID_APP_ABOUT}));
        // The toolbar makes its own button widget for an action; widgetForAction finds it, and
        // auto-raise is what gives it the flat look.
        EXPECT_TRUE(qobject_cast<QToolButton*>(bar->widgetForAction(toolBar.GetButton(ID_FILE_OPEN)))->autoRaise())
            << "flat buttons";

        auto& statusBar = dynamic_cast<CStatusBar&>(Bar(session, AFX_IDW_STATUS_BAR));
        EXPECT_EQ(statusBar.GetStyle(), 0x50008200U);
        // The status bar must be the main window's own, not a second widget placed in it.
        EXPECT_EQ(statusBar.GetWidget(), static_cast<QWidget*>(window->statusBar()));
        std::vector<UINT> panes;
        for (int index = 0; index < 4; ++index)
            panes.push_back(statusBar.GetItemID(index));
        EXPECT_EQ(panes, (std::vector<UINT>{ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}));

        // Runs the idle step before reading, because the pane texts are brought up to date there.
        // Without it the second reading could still show the state from before bNumLock changed.
        const auto paneTexts = [&statusBar] {
            theApp.OnIdle(0);
            return std::vector<std::string>{statusBar.GetPaneText(0), statusBar.GetPaneText(1),
                                            statusBar.GetPaneText(2), statusBar.GetPaneText(3)};
        };
        EXPECT_EQ(paneTexts(), (std::vector<std::string>{"Ready", "", "", ""}));
        bNumLock = true;
        EXPECT_EQ(paneTexts(), (std::vector<std::string>{"Ready", "", "NUM", ""}));
    });
    // The source set above refers to a local variable, so it has to be replaced before this
    // function returns.
    afx::SetKeyLockSource(previous);
}

// What LoadFrame makes of the main frame when a resource its creation needs
// is missing.
struct MissingResourceCase {
    const char* name;
    // Takes one kind of resource out of the table it is given, which is a copy made for that case.
    std::function<void(afx::ResourceTable&)> remove;
};

TEST(MainFrame, RefusesToLoadWithoutItsToolBar)
{
    const MissingResourceCase cases[] = {
        {"tool bar", [](afx::ResourceTable& table) { table.toolBars.clear(); }},
        {"tool-bar bitmap", [](afx::ResourceTable& table) { table.bitmaps.clear(); }},
    };
    for (const MissingResourceCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh copy for each case keeps the program's own table whole and stops one case from
        // affecting the next.
        afx::ResourceTable table = res::CorvaleResources();
        test.remove(table);
        // Passes the address of a table that lives for one turn of the loop, so the program's
        // table is set again at the end of the turn, before this one is destroyed.
        afx::SetResources(&table);
        CMainFrame frame;
        EXPECT_FALSE(frame.LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        EXPECT_EQ(frame.GetWidget(), nullptr) << "the half-made window is gone";
        afx::SetResources(&res::CorvaleResources());
    }
}

TEST(Captions, MainWindowNamesTheActiveDocumentAndWindowsOfOneDocumentAreNumbered)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        ASSERT_NE(session.Open(WriteScratchTone("tone.wav", 440, 0.2)), nullptr);
        EXPECT_EQ(session.MainFrame().GetWindowText(), "Corvale Ver 2.0 - tone.wav");
        EXPECT_EQ(session.Windows().front()->GetWindowText(), "tone.wav");

        // Opens a second window on the same document, which is what brings in the numbers :1 and
        // :2. The main window's caption still names the document without a number.
        session.MainFrame().OnCommand(ID_WINDOW_NEW);
        ASSERT_EQ(session.Windows().size(), 2U);
        EXPECT_EQ(session.Windows()[0]->GetWindowText(), "tone.wav:1");
        EXPECT_EQ(session.Windows()[1]->GetWindowText(), "tone.wav:2");
        EXPECT_EQ(session.MainFrame().GetWindowText(), "Corvale Ver 2.0 - tone.wav");

        // Closes one of the two windows; the document stays open in the other. Windows() is asked
        // again after each change because it returns a new list, and a pointer kept from an
        // earlier one may belong to a closed window.
        session.Windows()[1]->SendMessage(WM_CLOSE);
        ASSERT_EQ(session.Windows().size(), 1U);
        EXPECT_EQ(session.Windows()[0]->GetWindowText(), "tone.wav") << "one window left: no number";

        ASSERT_NE(session.Open(WriteScratchTone("other.wav", 660, 0.2)), nullptr);
        EXPECT_EQ(session.MainFrame().GetWindowText(), "Corvale Ver 2.0 - other.wav");
        // Activates the older window, to show that the main caption follows activation and not
        // just opening.
        session.Windows()[0]->MDIActivate();
        EXPECT_EQ(session.MainFrame().GetWindowText(), "Corvale Ver 2.0 - tone.wav");

        // Two documents are open, so it takes two closes to reach the plain title.
        session.MainFrame().OnCommand(ID_FILE_CLOSE);
        session.MainFrame().OnCommand(ID_FILE_CLOSE);
        EXPECT_EQ(session.MainFrame().GetWindowText(), "Corvale Ver 2.0");
    });
}

// Checks the fixed size in three ways: the buttons and system menu offer no resizing, a direct
// resize has no effect, and the layout commands leave the client area at the size of the form.
TEST(ChildFrame, CannotBeResizedHasNoMinMaxAndStaysFormSizedThroughCascadeAndTile)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            ASSERT_NE(session.Open(WriteScratchTone(name, 440, 0.2)), nullptr);
        for (CMDIChildWnd* child : session.Windows()) {
            EXPECT_TRUE(dynamic_cast<CChildFrame*>(child));
            auto* subWindow = qobject_cast<QMdiSubWindow*>(child->GetWidget());
            ASSERT_NE(subWindow, nullptr);
            const Qt::WindowFlags flags = subWindow->windowFlags();
            EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
            // The ampersand that marks a menu shortcut can stand anywhere in the text, so it is
            // removed before comparing. Matching the start alone allows for text after the word,
            // such as a key name.
            for (QAction* action : subWindow->systemMenu()->actions())
                for (const char* offered : {"Size", "Minimize", "Maximize"})
                    EXPECT_FALSE(action->text().remove('&').startsWith(QLatin1String(offered)))
                        << action->text().toStdString();

            const QSize size = subWindow->size();
            // Asks for 40 x 30 pixels more from code, which goes past the missing buttons and menu
            // items; the size has to hold here too.
            subWindow->resize(size + QSize(40, 30));
            EXPECT_EQ(subWindow->size(), size) << "the window keeps its size";
        }

        // Measures each window against its own view's form, and names the step just done in the
        // failure message.
        const auto checkFormSized = [&session](const char* after) {
            for (CMDIChildWnd* child : session.Windows())
                EXPECT_EQ(child->GetClientSize(), CorvaleSession::ViewOf(child)->GetFormSize())
                    << after << ": " << child->GetWindowText();
        };
        checkFormSized("opening");
        session.MainFrame().OnCommand(ID_WINDOW_CASCADE);
        checkFormSized("Cascade");
        session.MainFrame().OnCommand(ID_WINDOW_TILE_HORZ);
        checkFormSized("Tile");
    });
}

// Finds the drawing of exactly that width in the resource table. An unknown id makes at() throw; a
// known icon without that size gives a null image, which SameImage counts as a mismatch.
QImage IconImage(UINT nID, int size)
{
    for (const afx::PixelArt& art : res::CorvaleResources().icons.at(nID).images)
        if (art.width == size)
            return afx::PixelArtImage(art);
    return {};
}

// Both images go to one format first, since equal pixels in different formats may not compare as
// equal. The null check makes a missing drawing fail instead of matching an empty icon.
bool SameImage(const QImage& shown, const QImage& drawn)
{
    return !drawn.isNull() &&
           shown.convertToFormat(QImage::Format_ARGB32) == drawn.convertToFormat(QImage::Format_ARGB32);
}

TEST(Icons, MainWindowShowsIcon128AndEveryDocumentWindowIcon129)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        const QIcon main = session.MainFrame().GetWidget()->windowIcon();
        EXPECT_TRUE(SameImage(main.pixmap(32, 32).toImage(), IconImage(IDR_MAINFRAME, 32)));

        ASSERT_NE(session.Open(WriteScratchTone("one.wav", 440, 0.2)), nullptr);
        // A second window on the same document, so the loop also checks that a window made this
        // way gets the icon.
        session.MainFrame().OnCommand(ID_WINDOW_NEW);
        for (CMDIChildWnd* child : session.Windows()) {
            const QIcon icon = child->GetWidget()->windowIcon();
            EXPECT_TRUE(SameImage(icon.pixmap(32, 32).toImage(), IconImage(IDR_WAVETYPE, 32)));
            EXPECT_TRUE(SameImage(icon.pixmap(16, 16).toImage(), IconImage(IDR_WAVETYPE, 16)));
        }
    });
}

// What the About box showed while it was open.
struct AboutBoxSeen {
    std::string caption;
    std::vector<std::string> texts; // top to bottom
    QImage icon;
    bool bOkIsDefault = false;
    bool bClosedByOk = false;
};

TEST(AboutBox, ShowsTheIconNameAndVersionAndOkClosesIt)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        AboutBoxSeen seen;
        // Queued before the menu command because trigger() does not return until the box is
        // closed. The timer fires inside the box's own message loop, reads it and presses OK;
        // without it the test would wait there for a user.
        QTimer::singleShot(0, [&seen] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.caption = dialog->windowTitle().toStdString();
            QList<QLabel*> labels = dialog->findChildren<QLabel*>();
            // findChildren gives the labels in object order, not in their order on screen, so they
            // are sorted by height to make the texts read from top to bottom.
            std::sort(labels.begin(), labels.end(),
                      [](const QLabel* a, const QLabel* b) { return a->geometry().y() < b->geometry().y(); });
            for (const QLabel* label : labels) {
                // A label that holds a picture is taken as the icon and kept out of the texts.
                if (!label->pixmap().isNull())
                    seen.icon = label->pixmap().toImage();
                else
                    seen.texts.push_back(label->text().toStdString());
            }
            QPushButton* ok = dialog->findChild<QPushButton*>();
            if (!ok)
                return;
            seen.bOkIsDefault = ok->isDefault() && ok->text() == QLatin1String("OK");
            QTest::mouseClick(ok, Qt::LeftButton);
            // Read straight after the click, while trigger() is still waiting and the dialog
            // object still exists.
            seen.bClosedByOk = !dialog->isVisible();
        });
        QMenu* help = session.Popup("&Help");
        ASSERT_NE(help, nullptr);
        // Comes back once the box has closed, so what was seen is complete for the checks below.
        help->actions().front()->trigger();

        EXPECT_EQ(seen.caption, "About Corvale");
        EXPECT_EQ(seen.texts, (std::vector<std::string>{"Corvale Version 2.0", "Copyright (C) 2026 Brackwell"}));
        EXPECT_TRUE(SameImage(seen.icon, IconImage(IDR_MAINFRAME, 32)));
        EXPECT_TRUE(seen.bOkIsDefault);
        EXPECT_TRUE(seen.bClosedByOk);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    });
}

TEST(Version, ProgramAndDesktopEntryCarryTheVersionRecord)
{
    // The scenario makes no use of the session; it runs there so that the version and the desktop
    // entry are read while the program is running.
    CorvaleSession::Run([](CorvaleSession&) {
        EXPECT_EQ(QCoreApplication::applicationVersion().toStdString(), "2.0.0.1");
        QFile entry(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    QStringLiteral("/applications/corvale.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
        const QString text = QString::fromUtf8(entry.readAll());
        EXPECT_TRUE(text.contains(QLatin1String("\nX-File-Version=1.0.0.1\n")));
        EXPECT_TRUE(text.contains(QLatin1String("\nX-Product-Version=2.0.0.1\n")));
    });
}

} // namespace
} // namespace apptest
