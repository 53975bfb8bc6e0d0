// The Window menu's list of open windows: at most nine named entries in
// the order the windows were opened, the active one checked and, when it
// is not among the first nine, in the ninth place; "More Windows..." past
// nine, opening the Select Window box that lists them all, answers the
// keyboard and names itself for a screen reader.
#include "tests/afx/testapp.h"

#include "afx/commandids.h"
#include "platform/afx/cmdui.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace testapp {
namespace {

// Distinct first letters, for typing a title's start in the box.
const std::vector<std::string> kNames{"alpha", "bravo", "charlie", "delta", "echo",   "foxtrot", "golf",
                                      "hotel", "india", "juliet",  "kilo",  "lima",   "mike",    "november",
                                      "oscar", "papa",  "quebec",  "romeo", "sierra", "tango"};

// Opens documents in the order of kNames, so index i of the returned frames is the window titled
// kNames[i] plus ".tst"; the tests lean on this to pick windows by number. The count may not
// exceed the twenty names, since at() throws past the end.
std::vector<CMDIChildWnd*> OpenWindows(int count)
{
    for (int i = 0; i < count; ++i)
        OpenScratchDocument(kNames.at(static_cast<std::size_t>(i)) + ".tst");
    return ChildFrames();
}

// The list after the popup's own items, each entry with " *" when checked,
// as the popup shows it once it has updated itself on opening.
std::vector<std::string> WindowList()
{
    // Stays empty when the menu bar has no Window popup, so a missing menu shows up as a failed
    // comparison.
    std::vector<std::string> listed;
    QMenu* popup = MenuBarPopup("&Window");
    if (!popup)
        return listed;
    // Nothing is displayed: emitting the signal by hand makes the popup update its entries, which
    // has to happen before its actions are read.
    emit popup->aboutToShow();
    // Window entries are told from the popup's own items by having no command id (0). "&More
    // Windows..." passes the same filter, so it counts as a line of the list.
    for (const QAction* action : popup->actions())
        if (!action->isSeparator() && afx::CommandIdOf(action) == 0)
            listed.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
    return listed;
}

// Finds an entry by its exact text, with the ampersand and without the " *" that WindowList adds.
// Null means that no entry has that text.
QAction* ListEntry(const std::string& text)
{
    QMenu* popup = MenuBarPopup("&Window");
    // The update comes first so that the search sees the windows open at this moment.
    emit popup->aboutToShow();
    for (QAction* action : popup->actions())
        if (action->text().toStdString() == text)
            return action;
    return nullptr;
}

// Gives an empty string when no child window is active, so a comparison with a title fails instead
// of crashing.
std::string ActiveTitle()
{
    CMDIChildWnd* active = App().MainFrame()->MDIGetActive();
    return active ? active->GetWindowText() : std::string();
}

// One row of the list test: how many windows to open, which one to activate, and the lines
// WindowList must then return.
struct ListCase {
    const char* name;
    int windows;
    int active; // index in opening order
    std::vector<std::string> expected;
};

class WindowMenuList : public ::testing::TestWithParam<ListCase> {};

TEST_P(WindowMenuList, NamesAtMostNineWindowsWithTheActiveOneChecked)
{
    const ListCase& c = GetParam();
    RunProgram({}, [&] {
        const auto windows = OpenWindows(c.windows);
        // Stops the lambda before the next line indexes a vector shorter than the case expects.
        ASSERT_EQ(windows.size(), static_cast<std::size_t>(c.windows));
        // The window is activated explicitly, so the expected check mark does not depend on which
        // window opening leaves active.
        windows[static_cast<std::size_t>(c.active)]->MDIActivate();
        EXPECT_EQ(WindowList(), c.expected);
    });
}

// In the last case index 10 is kilo, the eleventh window. It takes the ninth place from india and
// carries the number 9, while india, juliet and lima are reachable through "More Windows..."
// alone. Nine windows give no such entry; ten do.
INSTANTIATE_TEST_SUITE_P(
    Counts, WindowMenuList,
    ::testing::Values(ListCase{"OneWindow", 1, 0, {"&1 alpha.tst *"}},
                      ListCase{"NineWindowsNoMore",
                               9,
                               4,
                               {"&1 alpha.tst", "&2 bravo.tst", "&3 charlie.tst", "&4 delta.tst", "&5 echo.tst *",
                                "&6 foxtrot.tst", "&7 golf.tst", "&8 hotel.tst", "&9 india.tst"}},
                      ListCase{"TenWindowsActiveAmongTheFirstNine",
                               10,
                               0,
                               {"&1 alpha.tst *", "&2 bravo.tst", "&3 charlie.tst", "&4 delta.tst", "&5 echo.tst",
                                "&6 foxtrot.tst", "&7 golf.tst", "&8 hotel.tst", "&9 india.tst", "&More Windows..."}},
                      ListCase{"TwelveWindowsActiveBeyondTheNinthTakesItsPlace",
                               12,
                               10,
                               {"&1 alpha.tst", "&2 bravo.tst", "&3 charlie.tst", "&4 delta.tst", "&5 echo.tst",
                                "&6 foxtrot.tst", "&7 golf.tst", "&8 hotel.tst", "&9 kilo.tst *", "&More Windows..."}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// Walks one set of windows through closing, activation from the menu and a second closing,
// checking that numbers close up and that "More Windows..." goes once nine windows are left.
TEST(WindowMenu, FollowsWindowsClosingAndEntriesActivateTheirWindow)
{
    RunProgram({}, [] {
        auto windows = OpenWindows(11);
        windows[1]->GetActiveDocument()->OnCloseDocument(); // bravo
        // The frames are fetched again because the old vector still holds the closed window's
        // pointer. The indexes shift too: charlie is now 1, india 7 and kilo 9.
        windows = ChildFrames();
        windows[0]->MDIActivate();
        const std::vector<std::string> expected{"&1 alpha.tst *", "&2 charlie.tst",  "&3 delta.tst", "&4 echo.tst",
                                                "&5 foxtrot.tst", "&6 golf.tst",     "&7 hotel.tst", "&8 india.tst",
                                                "&9 juliet.tst",  "&More Windows..."};
        EXPECT_EQ(WindowList(), expected);

        QAction* entry = ListEntry("&8 india.tst");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->statusTip().toStdString(), "Activate this window");
        // Triggering the action stands for the user's click; alpha was active before, so the
        // change of title comes from the entry.
        entry->trigger();
        EXPECT_EQ(ActiveTitle(), "india.tst");

        windows[9]->GetActiveDocument()->OnCloseDocument(); // kilo: nine are left
        windows[0]->MDIActivate();
        // Ten windows less kilo make nine lines, and the last of them is a window, not "More
        // Windows...".
        EXPECT_EQ(WindowList().size(), 9U);
        EXPECT_EQ(WindowList().back(), "&9 juliet.tst");
    });
}

// Runs `inBox` on the Select Window box once "More Windows..." has opened
// it; the box must be closed by then.
void WithSelectWindowBox(const std::function<void(QDialog& box, QListView& list)>& inBox)
{
    // Set inside the timer's callback and checked at the end, so the test fails if the box never
    // came up.
    bool ran = false;
    // The callback is queued before the entry is triggered, because trigger() does not return
    // until the modal box has closed; the box's own event loop runs the callback. An ASSERT in
    // here leaves the callback, not the calling test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "a modal box is up";
        auto* list = box->findChild<QListView*>();
        ASSERT_NE(list, nullptr);
        ran = true;
        inBox(*box, *list);
        // A box that inBox forgot to close would keep trigger() waiting for good, so it is
        // reported and rejected here.
        if (box->isVisible()) {
            ADD_FAILURE() << "the box is still up";
            box->reject();
        }
    });
    QAction* more = ListEntry("&More Windows...");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->statusTip().toStdString(), "Activate this window");
    more->trigger();
    EXPECT_TRUE(ran);
}

// Reads the texts through the model, so rows scrolled out of view are included.
std::vector<std::string> Rows(const QListView& list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        rows.push_back(list.model()->index(row, 0).data().toString().toStdString());
    return rows;
}

// Gives an empty string when the list has no current row.
std::string CurrentRow(const QListView& list)
{
    return list.currentIndex().data().toString().toStdString();
}

// Opens more windows than the menu can name and checks that the box still lists the whole dozen,
// starts on the active one and gives the list the focus.
TEST(SelectWindowBox, ListsEveryWindowWithTheActiveOneSelectedAndOkActivatesTheChosenOne)
{
    RunProgram({}, [] {
        const auto windows = OpenWindows(12);
        windows[3]->MDIActivate();
        WithSelectWindowBox([](QDialog& box, QListView& list) {
            EXPECT_EQ(box.windowTitle().toStdString(), "Select Window");
            std::vector<std::string> all;
            for (int i = 0; i < 12; ++i)
                all.push_back(kNames[static_cast<std::size_t>(i)] + ".tst");
            EXPECT_EQ(Rows(list), all);
            EXPECT_EQ(CurrentRow(list), "delta.tst");
            EXPECT_TRUE(list.selectionModel()->isSelected(list.currentIndex()));
            EXPECT_EQ(box.focusWidget(), &list);
            auto buttons = box.findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 2);
            for (QPushButton* button : buttons)
                if (button->text() == "OK") {
                    // Row 10 is kilo. The choice has to be made before the click, since OK acts on
                    // the row that is current at that time.
                    list.setCurrentIndex(list.model()->index(10, 0));
                    button->click();
                }
        });
        EXPECT_EQ(ActiveTitle(), "kilo.tst");
    });
}

// A window closed while the box is up is not activated by choosing it.
TEST(SelectWindowBox, ChoosingAWindowClosedMeanwhileChangesNothing)
{
    RunProgram({}, [] {
        const auto windows = OpenWindows(10);
        windows[0]->MDIActivate();
        // The document is looked up before the box opens, so the callback can close foxtrot, row
        // 5, while that row is the current choice.
        CDocument* closing = windows[5]->GetActiveDocument();
        WithSelectWindowBox([closing](QDialog& box, QListView& list) {
            list.setCurrentIndex(list.model()->index(5, 0));
            closing->OnCloseDocument();
            box.accept();
        });
        // Accepting the box with its chosen window gone leaves alpha active and nine of the ten
        // windows open.
        EXPECT_EQ(ActiveTitle(), "alpha.tst");
        EXPECT_EQ(ChildFrames().size(), 9U);
    });
}

// One keyboard scenario. The last key is the one that must close the box, so keys may not be
// empty.
struct KeyCase {
    const char* name;
    const char* typed;         // letters typed into the list first
    std::vector<Qt::Key> keys; // then these keys
    const char* chosenRow;     // the list's choice before the last key
    const char* activeAfter;   // the active window once the box is gone
};

class SelectWindowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SelectWindowKeys, MoveChooseAndCancel)
{
    const KeyCase& c = GetParam();
    RunProgram({}, [&] {
        const auto windows = OpenWindows(12);
        windows[0]->MDIActivate();
        WithSelectWindowBox([&](QDialog&, QListView& list) {
            QTest::keyClicks(&list, c.typed);
            // Sends the keys up to but not including the last. Writing i + 1 < size() avoids
            // size() - 1, which would wrap round for an empty list.
            for (std::size_t i = 0; i + 1 < c.keys.size(); ++i)
                QTest::keyClick(&list, c.keys[i]);
            // The choice is read while the box is still up; the key after it ends the box.
            EXPECT_EQ(CurrentRow(list), c.chosenRow);
            QTest::keyClick(&list, c.keys.back());
        });
        EXPECT_EQ(ActiveTitle(), c.activeAfter);
    });
}

// The choice starts on alpha, the active window. Two Downs reach charlie, End reaches lima, the
// twelfth, and "ki" finds kilo. With Escape the choice has moved to juliet, yet alpha stays
// active. Both Return and the keypad's Enter are covered.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, SelectWindowKeys,
    ::testing::Values(
        KeyCase{"ArrowsThenEnter", "", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "charlie.tst", "charlie.tst"},
        KeyCase{"EndThenEnter", "", {Qt::Key_End, Qt::Key_Enter}, "lima.tst", "lima.tst"},
        KeyCase{"TypeAheadThenEnter", "ki", {Qt::Key_Return}, "kilo.tst", "kilo.tst"},
        KeyCase{"EscapeChangesNothing", "j", {Qt::Key_Escape}, "juliet.tst", "alpha.tst"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Asks Qt's accessibility layer for the name a screen reader would get; an object without an
// accessible interface gives an empty string.
std::string AccessibleName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

TEST(SelectWindowBox, IsNamedForAScreenReader)
{
    RunProgram({}, [] {
        // Ten is the smallest number of windows that brings up "More Windows...", and so the box.
        OpenWindows(10);
        WithSelectWindowBox([](QDialog& box, QListView& list) {
            EXPECT_EQ(AccessibleName(&box), "Select Window");
            EXPECT_EQ(AccessibleName(&list), "Windows");
            QAccessibleInterface* accessibleList = QAccessible::queryAccessibleInterface(&list);
            ASSERT_NE(accessibleList, nullptr);
            // The list must expose one accessible child for each of the ten windows.
            EXPECT_EQ(accessibleList->childCount(), 10);
            std::vector<std::string> buttons;
            for (QPushButton* button : box.findChildren<QPushButton*>())
                buttons.push_back(AccessibleName(button));
            EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel"}));
            box.reject();
        });
    });
}

} // namespace
} // namespace testapp
