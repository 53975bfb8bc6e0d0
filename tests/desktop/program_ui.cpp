/*
 * Looks at the program through testkit::MainFrame() and works its File menu as a user's click
 * would. The queries accept that there is no main frame and then give an empty or null result.
 * RecentFileItems and ChooseRecentFile both take the popup from FilePopup and emit aboutToShow
 * before they look at its actions, so that whatever updates the menu at opening has run first.
 */
#include "tests/desktop/program_ui.h"

#include "afx/mdichild.h"
#include "app/main_frame.h"
#include "platform/afx/cmdui.h"
#include "res/resource.h"
#include "testkit/program/corvale_program.h"

#include <QAction>
#include <gtest/gtest.h>

#include <algorithm>

namespace desktoptest {

std::vector<std::string> WindowTitles()
{
    std::vector<std::string> titles;
    if (testkit::MainFrame())
        for (CMDIChildWnd* child : testkit::MainFrame()->GetChildFrames())
            titles.push_back(child->GetWindowText());
    std::sort(titles.begin(), titles.end());
    return titles;
}

std::string ActiveWindowTitle()
{
    CMDIChildWnd* active = testkit::MainFrame() ? testkit::MainFrame()->MDIGetActive() : nullptr;
    return active ? active->GetWindowText() : std::string();
}

QMenu* FilePopup()
{
    if (!testkit::MainFrame())
        return nullptr;
    for (QMenu* popup : testkit::MainFrame()->GetMenuBarPopups())
        if (popup->title() == QLatin1String("&File"))
            return popup;
    return nullptr;
}

namespace {

bool IsRecentFileItem(const QAction* action)
{
    const UINT nID = afx::CommandIdOf(action);
    return nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16;
}

} // namespace

std::vector<std::string> RecentFileItems()
{
    std::vector<std::string> items;
    QMenu* file = FilePopup();
    if (!file)
        return items;
    emit file->aboutToShow();
    for (const QAction* action : file->actions())
        if (IsRecentFileItem(action))
            items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (disabled)"));
    return items;
}

void ChooseRecentFile(int index)
{
    QMenu* file = FilePopup();
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    for (QAction* action : file->actions())
        if (afx::CommandIdOf(action) == ID_FILE_MRU_FILE1 + static_cast<UINT>(index)) {
            // Events are pumped after the trigger, so that work the choice has queued is done
            // before the test looks at the windows. The first match ends the search.
            action->trigger();
            testkit::PumpEvents();
            return;
        }
    ADD_FAILURE() << "no recent-file item " << index + 1;
}

} // namespace desktoptest
