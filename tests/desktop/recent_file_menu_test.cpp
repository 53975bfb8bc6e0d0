// The recent files in the program's File menu: up to four, newest first,
// numbered "&1" to "&4", a file in the current folder by its name alone and
// a longer path shortened; the "Recent File" placeholder grayed while the
// list is empty. The list is stored when the program ends and read when it
// starts, and an entry that no longer opens leaves it; a stored entry longer
// than any path can be is not read at all.
#include "tests/desktop/program_ui.h"
#include "tests/desktop/test_files.h"
#include "tests/support/program_run.h"

#include "app/corvale_app.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

Strings StoredList()
{
    QSettings settings("Brackwell", "Corvale");
    settings.beginGroup("Recent File List");
    Strings stored;
    for (const QString& key : settings.childKeys())
        stored.push_back(key.toStdString() + "=" + settings.value(key).toString().toStdString());
    return stored;
}

TEST(RecentFileMenu, ShowsFourEntriesStoredAtExitReadAtStartAndDropsOneThatFails)
{
    QSettings("Brackwell", "Corvale").clear();
    const fs::path folder = fs::canonical(TestFolder());
    const fs::path one = WriteTone(folder / "one.wav");
    const fs::path deep = WriteTone(folder / "a-folder-too-long-to-show-whole" / "x" / "two.wav");
    const fs::path ampersand = WriteTone(folder / "r&b.wav");
    const fs::path four = WriteTone(folder / "four.wav");
    const fs::path five = WriteTone(folder / "five.wav");
    // The shortened path keeps the root and the first folder.
    const std::string deepShown = (fs::path("/") / *std::next(folder.begin()) / ".../x/two.wav").string();
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    Strings emptyMenu;
    Strings filledMenu;
    testsupport::RunCorvale({}, [&] {
        emptyMenu = RecentFileItems();
        // Five files: the first falls off the list of four.
        for (const fs::path& path : {one, deep, ampersand, four, five})
            theApp.OpenDocumentFile(path.c_str());
        filledMenu = RecentFileItems();
    });
    const Strings stored = StoredList();

    Strings menuAtStart;
    Strings afterFailure;
    Strings afterReopen;
    Strings titles;
    const testkit::ProgramRun second = testsupport::RunCorvale({}, [&] {
        menuAtStart = RecentFileItems();
        fs::remove(four);
        ChooseRecentFile(1);
        afterFailure = RecentFileItems();
        ChooseRecentFile(1);
        afterReopen = RecentFileItems();
        titles = WindowTitles();
    });
    const Strings storedAfter = StoredList();
    fs::current_path(previous);

    EXPECT_EQ(emptyMenu, Strings{"Recent File (disabled)"});
    const Strings fourEntries{"&1 five.wav", "&2 four.wav", "&3 r&&b.wav", "&4 " + deepShown};
    EXPECT_EQ(filledMenu, fourEntries);
    EXPECT_EQ(stored, (Strings{"File1=" + five.string(), "File2=" + four.string(), "File3=" + ampersand.string(),
                               "File4=" + deep.string()}));

    EXPECT_EQ(menuAtStart, fourEntries);
    EXPECT_EQ(afterFailure, (Strings{"&1 five.wav", "&2 r&&b.wav", "&3 " + deepShown}));
    EXPECT_EQ(second.messages.size(), 1U) << "the failed entry's message";
    EXPECT_EQ(afterReopen, (Strings{"&1 r&&b.wav", "&2 five.wav", "&3 " + deepShown}));
    EXPECT_EQ(titles, Strings{"r&b.wav"});
    EXPECT_EQ(storedAfter,
              (Strings{"File1=" + ampersand.string(), "File2=" + five.string(), "File3=" + deep.string()}));
}

// What another program (or a damaged file) may leave in the profile: an
// entry of 100 KB, which the menu used to take seconds to shorten at every
// opening, and beside it the longest path there can be, which still shows.
TEST(RecentFileMenu, AStoredEntryLongerThanAPathIsIgnoredAndTheLongestPathShortened)
{
    QSettings("Brackwell", "Corvale").clear();
    const std::string longest = std::string("/").append(PATH_MAX - 1 - 10, 'd').append("/long.wav");
    const std::string overlong = std::string("/").append(100 * 1024, 'o').append("/x.wav");
    {
        QSettings settings("Brackwell", "Corvale");
        settings.setValue("Recent File List/File1", QString::fromStdString(overlong));
        settings.setValue("Recent File List/File2", QString::fromStdString(longest));
    }
    Strings menu;
    testsupport::RunCorvale({}, [&] { menu = RecentFileItems(); });
    EXPECT_EQ(menu, Strings{"&1 long.wav"});
}

} // namespace
} // namespace desktoptest
