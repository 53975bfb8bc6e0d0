// Awkward file names, opened by every route a path reaches the program: its
// command line, a later start handing the path to the running instance, the
// recent-file list of the next run, and File > Open. Each must open exactly
// that file: the document holds the file's own path and its sound was read.
#include "tests/reliability/message_log.h"
#include "tests/reliability/sample_files.h"
#include "tests/support/program_run.h"

#include "app/corvale_app.h"
#include "docview/corvale_doc.h"
#include "res/resource.h"

#include "platform/afx/filedialog.h"
#include "testkit/harness/child_process.h"
#include "testkit/sound/offline_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace reliability {
namespace {

enum class Route { CommandLine, HandOff, RecentList, OpenCommand };

// The label becomes part of the test's name, so it must hold only letters, digits and underscores;
// the file name may hold awkward bytes.
struct PathCase {
    const char* label;
    const char* fileName;
    Route route;
};

std::string RouteName(Route route)
{
    switch (route) {
    case Route::CommandLine: return "CommandLine";
    case Route::HandOff: return "HandOff";
    case Route::RecentList: return "RecentList";
    case Route::OpenCommand: return "OpenCommand";
    }
    return "Unknown";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathCase. It prints the label, which keeps newlines and invalid bytes out of the report.
void PrintTo(const PathCase& pathCase, std::ostream* os)
{
    *os << RouteName(pathCase.route) << " with " << pathCase.label;
}

class HostilePaths : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override
    {
        m_path = TestFolder("paths") / GetParam().fileName;
        WriteTone(m_path);
    }

    // Runs the program, opening m_path by the case's route inside it, and
    // notes what was open afterwards.
    void OpenByRoute()
    {
        std::vector<std::string> arguments;
        if (GetParam().route == Route::CommandLine)
            arguments.push_back(m_path.string());
        // The list needs an earlier run: this one opens the file and ends, and the run below then
        // picks it from the list. Nothing is noted here, so its document is not counted.
        if (GetParam().route == Route::RecentList)
            testsupport::RunCorvale({}, m_device.Device(), [&] { testkit::OpenDocument(m_path.string()); });

        testsupport::RunCorvale(arguments, m_device.Device(), [&] {
            m_bRan = true;
            switch (GetParam().route) {
            // Nothing to do: the path was passed as an argument to this run.
            case Route::CommandLine: break;
            case Route::HandOff: HandOffFromALaterStart(); break;
            case Route::RecentList: theApp.OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr); break;
            case Route::OpenCommand: ChooseInOpenDialog(); break;
            }
            Note();
        });
    }

    void HandOffFromALaterStart()
    {
        e2e::ChildOptions options;
        options.args = {CORVALE_PROGRAM, m_path.string()};
        e2e::ChildProcess later(options);
        std::optional<int> exitCode;
        // The exit is polled because a blocking wait would stop the loop of the instance that is
        // to receive the request. The document is awaited too, since the later start may end
        // before it is open.
        testkit::PumpEventsUntil([&] {
            if (!exitCode && !later.Running())
                exitCode = later.WaitForExit(e2e::Seconds(0));
            return exitCode && !testkit::OpenDocuments().empty();
        });
        EXPECT_EQ(exitCode, 0) << "the later start did not hand its request over and end";
    }

    void ChooseInOpenDialog()
    {
        const std::string chosen = m_path.string();
        // Stands in for the user's choice during this one command. The handler refers to a local
        // string, so the previous one is put back before the function returns.
        auto previous = afx::SetOpenFileDialogHandler([&](const afx::OpenFileRequest&) { return chosen; });
        theApp.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr);
        afx::SetOpenFileDialogHandler(std::move(previous));
    }

    void Note()
    {
        // A document with no sound, or with a sound that has no buffer, is noted as not read.
        for (CCorvaleDoc* document : testkit::OpenDocuments())
            m_opened.push_back({document->GetPathName(), document->m_pSound && document->m_pSound->m_pBuffer});
    }

    // Holds copies, so the checks after the run need no document to be alive.
    struct Opened {
        std::string path;
        bool bRead;
    };

    std::filesystem::path m_path;
    testkit::OfflineDevice m_device;
    MessageLog m_messages;
    bool m_bRan = false;
    std::vector<Opened> m_opened;
};

TEST_P(HostilePaths, OpenExactlyThatFile)
{
    OpenByRoute();
    ASSERT_TRUE(m_bRan) << "the program did not start";
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_messages.Texts().empty()) << "first message: " << m_messages.Texts().front();
    ASSERT_EQ(m_opened.size(), 1u) << "documents open after the request";
    // The expected path is resolved as well, so a symbolic link in the scratch folder's path does
    // not fail the test.
    EXPECT_EQ(m_opened.front().path, std::filesystem::weakly_canonical(m_path).string());
    EXPECT_TRUE(m_opened.front().bRead) << "the document's sound was not read from the file";
}

// The double space and the one before the extension reveal a route that splits, trims or folds
// spaces.
constexpr const char* kSpaces = "a sound  with spaces .wav";
constexpr const char* kQuotes = "say \"hello\" it's.wav";
// A list stored one path per line would break this name in two.
constexpr const char* kNewline = "first line\nsecond line.wav";
// The bytes ff and fe never occur in UTF-8, so a conversion to Unicode and back that replaces
// invalid bytes would name another file.
constexpr const char* kNotUtf8 = "bytes \xff\xfe\x80 here.wav";
constexpr const char* kLeadingDash = "-p.wav";

// Pairs each of the five names with each of the four routes, which makes twenty cases.
std::vector<PathCase> AllCases()
{
    const std::pair<const char*, const char*> names[] = {
        {"Spaces", kSpaces},   {"Quotes", kQuotes},           {"Newline", kNewline},
        {"NotUtf8", kNotUtf8}, {"LeadingDash", kLeadingDash},
    };
    std::vector<PathCase> cases;
    for (Route route : {Route::CommandLine, Route::HandOff, Route::RecentList, Route::OpenCommand})
        for (const auto& [label, fileName] : names)
            cases.push_back({label, fileName, route});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, HostilePaths, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             // Gives names such as HandOff_NotUtf8, which must be unique within
                             // the suite.
                             return RouteName(info.param.route) + "_" + info.param.label;
                         });

} // namespace
} // namespace reliability
