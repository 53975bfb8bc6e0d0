// Every way a file reaches the running program ends in its one open path:
// the file opens in a window of its own and joins the recent files, and a
// file that is already open, by whatever spelling, only brings its window
// forward.
#include "tests/desktop/program_ui.h"
#include "tests/desktop/test_files.h"
#include "tests/support/program_run.h"

#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "instance/singleinstance.h"
#include "platform/afx/filedialog.h"
#include "platform/afx/recentfilelist.h"
#include "res/resource.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <utility>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

// Delivers a drag of urls onto the main window and then drops them, as a
// file manager would; whether the window took the drag and the drop.
struct DropOutcome {
    bool dragAccepted;
    bool dropAccepted;
};

DropOutcome DropOnMainWindow(const std::vector<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(QList<QUrl>(urls.begin(), urls.end()));
    QWidget* window = testkit::MainFrame()->GetWidget();
    const QPoint centre = window->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    testkit::PumpEvents();
    return {enter.isAccepted(), drop.isAccepted()};
}

// Hands an open request to the running program through its channel, from
// a thread of its own as a later start would, while the loop runs here.
// Each open here either opens a window or brings another one forward:
// whether the program took the request and then did either.
bool HandOffOpen(const fs::path& path)
{
    const instance::ShellRequest request{instance::ShellRequestKind::Open, path.string(), "", "", "", true};
    const std::string channel = instance::ShellChannelPath("corvale");
    const auto shown = [] { return std::make_pair(ActiveWindowTitle(), WindowTitles()); };
    const auto before = shown();
    auto sent = std::async(std::launch::async, [&] { return instance::TryHandOff(request, channel); });
    while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The request is carried out once its confirmation is read, some passes
    // later.
    return sent.get() && testkit::PumpEventsUntil([&] { return shown() != before; });
}

enum class Route { FileOpen, RecentFile, Drop, ShellOpen };

void OpenBy(Route route, const fs::path& path)
{
    switch (route) {
    case Route::FileOpen: {
        const auto previous = afx::SetOpenFileDialogHandler(
            [&](const afx::OpenFileRequest&) -> std::optional<std::string> { return path.string(); });
        testkit::MainFrame()->OnCommand(ID_FILE_OPEN);
        afx::SetOpenFileDialogHandler(previous);
        break;
    }
    case Route::RecentFile:
        // As though an earlier run had opened it: it heads the list.
        theApp.AddToRecentFileList(path.c_str());
        ChooseRecentFile(0);
        break;
    case Route::Drop:
        EXPECT_TRUE(DropOnMainWindow({QUrl::fromLocalFile(QString::fromStdString(path.string()))}).dropAccepted);
        break;
    case Route::ShellOpen: EXPECT_TRUE(HandOffOpen(path)); break;
    }
}

class OpenRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Brackwell", "Corvale").clear();
        m_folder = TestFolder();
        m_first = WriteTone(m_folder / "first.wav");
        m_second = WriteTone(m_folder / "second.wav");
        fs::create_directories(m_folder / "sub");
        fs::create_symlink(m_first, m_folder / "link.wav");
    }

    fs::path m_folder;
    fs::path m_first;
    fs::path m_second;
};

class EveryRoute : public OpenRoutes, public ::testing::WithParamInterface<Route> {};

TEST_P(EveryRoute, OpensEachFileOnceAndAnOpenFileByAnotherSpellingActivatesItsWindow)
{
    const Route route = GetParam();
    const testkit::ProgramRun run = testsupport::RunCorvale({}, [&] {
        OpenBy(route, m_first);
        OpenBy(route, m_second);
        ASSERT_EQ(WindowTitles(), (Strings{"first.wav", "second.wav"}));
        EXPECT_EQ(ActiveWindowTitle(), "second.wav");
        EXPECT_EQ(theApp.m_pRecentFileList->GetCount(), 2);

        OpenBy(route, m_folder / "link.wav");
        EXPECT_EQ(ActiveWindowTitle(), "first.wav") << "through a symbolic link";
        OpenBy(route, m_second);
        EXPECT_EQ(ActiveWindowTitle(), "second.wav");
        OpenBy(route, m_folder / "." / "sub" / ".." / "first.wav");
        EXPECT_EQ(ActiveWindowTitle(), "first.wav") << "through . and ..";

        EXPECT_EQ(WindowTitles(), (Strings{"first.wav", "second.wav"}));
        EXPECT_EQ(theApp.m_pRecentFileList->GetCount(), 2) << "no second entry for another spelling";
    });
    EXPECT_TRUE(run.scenarioRan);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.messages, Strings{});
}

const char* NameOf(Route route)
{
    static const char* const kNames[] = {"FileOpen", "RecentFile", "Drop", "ShellOpen"};
    return kNames[static_cast<int>(route)];
}

void PrintTo(Route route, std::ostream* out)
{
    *out << NameOf(route);
}

std::string RouteName(const ::testing::TestParamInfo<Route>& info)
{
    return NameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryRoute,
                         ::testing::Values(Route::FileOpen, Route::RecentFile, Route::Drop, Route::ShellOpen),
                         RouteName);

TEST_F(OpenRoutes, EachDroppedFileOpensAndFoldersAndOtherUrlsAreIgnored)
{
    const auto local = [](const fs::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); };
    const QUrl remote(QStringLiteral("https://example.org/remote.wav"));
    DropOutcome remoteOnly{};
    DropOutcome mixed{};
    const testkit::ProgramRun run = testsupport::RunCorvale({}, [&] {
        EXPECT_TRUE(testkit::MainFrame()->GetWidget()->acceptDrops());
        remoteOnly = DropOnMainWindow({remote});
        EXPECT_EQ(WindowTitles(), Strings{});
        mixed = DropOnMainWindow({local(m_folder / "sub"), remote, local(m_first), local(m_second)});
        EXPECT_EQ(WindowTitles(), (Strings{"first.wav", "second.wav"}));
        EXPECT_EQ(ActiveWindowTitle(), "second.wav") << "opened in the order dropped";
    });
    EXPECT_FALSE(remoteOnly.dragAccepted);
    EXPECT_FALSE(remoteOnly.dropAccepted);
    EXPECT_TRUE(mixed.dragAccepted);
    EXPECT_TRUE(mixed.dropAccepted);
    EXPECT_EQ(run.messages, Strings{});
}

TEST_F(OpenRoutes, AFileOnTheCommandLineIsResolvedAgainstTheWorkingFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder / "sub");
    Strings titles;
    Strings recent;
    const testkit::ProgramRun run = testsupport::RunCorvale({"../first.wav"}, [&] {
        titles = WindowTitles();
        recent = {(*theApp.m_pRecentFileList)[0]};
    });
    const testkit::ProgramRun missing = testsupport::RunCorvale({"missing.wav"}, [] {});
    fs::current_path(previous);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(titles, Strings{"first.wav"});
    EXPECT_EQ(recent, Strings{fs::canonical(m_first).string()});

    EXPECT_FALSE(missing.scenarioRan) << "a file that cannot be opened ends the program";
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.messages.size(), 1U);
}

} // namespace
} // namespace desktoptest
