// Shell requests reaching the running program (here in-process) in the
// ways that used to lose or double them: a thousand starts of the real
// program at once, each handing one file over, with no display for any of
// them to connect to; requests arriving while a message box is up; and the
// same path opened again while its opening shows a box.
#include "tests/reliability/memory_in_use.h"
#include "tests/reliability/sample_files.h"
#include "tests/support/program_run.h"

#include "app/corvale_app.h"
#include "docview/corvale_doc.h"

#include "afx/messagebox.h"
#include "instance/singleinstance.h"
#include "instance/singleinstanceserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <future>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// StartWithoutDisplay copies these entries to build the environment of each child.
extern char** environ;

namespace reliability {
namespace {

namespace fs = std::filesystem;

using Paths = std::set<std::string>;

// Being a set, this hides two documents on one path: it tells which files are open, not how many
// documents there are.
Paths OpenPaths()
{
    Paths paths;
    for (CCorvaleDoc* document : testkit::OpenDocuments())
        paths.insert(document->GetPathName());
    return paths;
}

// A start of the real program with one file, as a file manager makes it,
// on a display that is not there: only a start that never connects to the
// display gets its file over.
pid_t StartWithoutDisplay(const fs::path& file)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    // Removed first, so that the values inserted below are the only DISPLAY and QT_QPA_PLATFORM
    // entries the child gets.
    std::erase_if(environment, [](const std::string& entry) {
        return entry.starts_with("DISPLAY=") || entry.starts_with("QT_QPA_PLATFORM=");
    });
    environment.insert(environment.end(), {"DISPLAY=:97", "QT_QPA_PLATFORM=xcb", "ALSOFT_DRIVERS=null"});
    // The pointers are taken only after the last insertion: growing the vector moves its strings
    // and would leave earlier pointers dangling. The list must end in a null pointer.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = CORVALE_PROGRAM;
    std::string argument = file.string();
    char* argv[] = {program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without these, a thousand children would write into the test's own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns its error rather than setting errno. A start that failed is reported as
    // -1, which the storm test counts among its failures.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(HandedRequests, AThousandStartsAtOnceOpenAThousandDocumentsInTheOneInstance)
{
    constexpr int kStarts = 1000;
    const fs::path folder = TestFolder("storm");
    const fs::path tone = folder / "tone.wav";
    WriteTone(tone, 440, 0.05);
    Paths files;
    for (int i = 0; i < kStarts; ++i) {
        const fs::path name = folder / ("tone-" + std::to_string(i) + ".wav");
        // Hard links give one small file a thousand names, so the samples are written once while
        // each request still carries a path of its own.
        fs::create_hard_link(tone, name);
        files.insert(name.string());
    }

    std::vector<pid_t> running;
    int handedOver = 0;
    std::vector<int> failures;
    Paths opened;
    testsupport::RunCorvale({}, [&] {
        for (const std::string& file : files)
            running.push_back(StartWithoutDisplay(file));
        // Both conditions are needed: a start that has ended shows only that its request was
        // taken, and the document may open later. The last argument bounds the wait, so a lost
        // request fails the checks below instead of hanging.
        testkit::PumpEventsUntil(
            [&] {
                // Collects the children that have ended, without blocking the loop. waitpid
                // answers 0 for one still running, which stays in the list; a pid of -1 skips the
                // call and goes to the failures with status 0.
                std::erase_if(running, [&](pid_t pid) {
                    int status = 0;
                    if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0)
                        return false;
                    const bool handed = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
                    // The comma expression gives the failure branch the type int, as the
                    // conditional needs to match the counter on the other side.
                    handed ? ++handedOver : (failures.push_back(status), 0);
                    return true;
                });
                return running.empty() && testkit::OpenDocuments().size() >= files.size();
            },
            300);
        opened = OpenPaths();
    });
    // Whatever outlasted the wait is killed so that it does not outlive the test. The list itself
    // is left alone, because its size is checked below.
    for (const pid_t pid : running)
        ::kill(pid, SIGKILL);
    EXPECT_EQ(handedOver, kStarts) << failures.size() << " starts did not hand their file over";
    EXPECT_EQ(running.size(), 0U) << "starts still running: instances of their own";
    EXPECT_EQ(opened, files);
    std::printf("%d concurrent starts handed over, %zu documents open in the one instance\n", handedOver,
                opened.size());
}

// Hands `file` over from a thread of its own, as a later start would, while
// the loop runs here.
std::future<bool> HandOver(const fs::path& file)
{
    // The async policy is essential. A deferred call would run only inside get(), and wait_for
    // would never answer ready, so the loops that wait on Ready would run to their limit. The path
    // is captured by copy, so the caller's may go first.
    return std::async(std::launch::async, [file] {
        const instance::ShellRequest open{instance::ShellRequestKind::Open, file.string(), "", "", "", false};
        return instance::TryHandOff(open, instance::ShellChannelPath("corvale"));
    });
}

// Asks without waiting, so it can serve as a condition while events are pumped; get() would block
// the thread that runs the loop.
bool Ready(std::future<bool>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST(HandedRequests, RequestsArrivingWhileABoxIsUpWaitForItAndAreHandledOneAfterAnother)
{
    const fs::path folder = TestFolder("box");
    const fs::path missing = folder / "missing.wav";
    std::vector<fs::path> tones;
    for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
        tones.push_back(folder / name);
        WriteTone(tones.back(), 440, 0.05);
    }
    // Six requests: the first tone three times, the other two once each, and the missing file
    // once. With the request that raises the first box, that makes seven taken, two boxes and
    // three documents.
    const std::vector<fs::path> meanwhile = {tones[0], tones[1], tones[0], missing, tones[2], tones[0]};

    int depth = 0;
    int deepest = 0;
    int boxes = 0;
    int taken = 0;
    Paths openWhileUp;
    Paths opened;
    testsupport::RunCorvale({}, [&] {
        const afx::MessageBoxHandler previous = afx::SetMessageBoxHandler([&](const std::string&, UINT) {
            // Counts the handlers on the stack. This one pumps events, so a request handled too
            // early would show its box from inside it and raise the deepest value to 2.
            deepest = std::max(deepest, ++depth);
            // Only the first box sends. The list holds the missing file, so sending from each box
            // would raise another box without end.
            if (++boxes == 1) {
                std::vector<std::future<bool>> sent;
                for (const fs::path& file : meanwhile)
                    sent.push_back(HandOver(file));
                // All six senders must get their answer while the box is still up: being taken
                // means that the request waits, not that its file is open.
                testkit::PumpEventsUntil([&] { return std::all_of(sent.begin(), sent.end(), Ready); });
                for (auto& each : sent)
                    taken += each.get();
                // Time for anything that would act behind the box to act.
                testkit::PumpEventsUntil([] { return false; }, 0.5);
                openWhileUp = OpenPaths();
            }
            --depth;
            return IDOK;
        });
        std::future<bool> first = HandOver(missing);
        // The missing file leaves no document behind, so the three open paths alone would not show
        // that its second request was handled; the box count does.
        testkit::PumpEventsUntil([&] { return Ready(first) && boxes == 2 && OpenPaths().size() == 3; });
        taken += first.get();
        opened = OpenPaths();
        // The handler refers to locals of this test, so it must be replaced before they go out of
        // scope.
        afx::SetMessageBoxHandler(previous);
    });

    EXPECT_EQ(taken, 7);
    EXPECT_EQ(deepest, 1) << "a box was shown inside another";
    EXPECT_EQ(openWhileUp, Paths{missing.string()}) << "only the document whose opening shows the box";
    EXPECT_EQ(boxes, 2) << "one box for each request of the missing file";
    EXPECT_EQ(opened, (Paths{tones[0].string(), tones[1].string(), tones[2].string()}));
}

// Twenty thousand requests while a box is up, half of them repeats of one
// path and half different long paths: the repeats wait as one request, the
// others up to the bound, and every sender beyond it is told the instance
// is busy. What waits stays small.
TEST(HandedRequests, RequestsWaitingBehindABoxAreFoldedAndBounded)
{
    constexpr int kEach = 10000;
    constexpr int kSenders = 8;
    const fs::path folder = TestFolder("flood");
    const fs::path tone = folder / "tone.wav";
    WriteTone(tone, 440, 0.05);
    // A path of about 4 KB, as long as a path may be.
    std::string deep = folder.string();
    // Each round adds 201 characters. The folder names stay at 200 because file systems commonly
    // limit one name to 255 bytes. These folders are never created, so a request for a file in
    // them can only fail.
    while (deep.size() < 3900)
        deep += "/" + std::string(200, 'd');
    // Even numbers repeat the tone and odd ones name a missing file each: 0 and 2 ask for the same
    // path, 1 and 3 for missing-1.wav and missing-3.wav.
    const auto requestOf = [&](int i) {
        return instance::ShellRequest{instance::ShellRequestKind::Open,
                                      i % 2 == 0 ? tone.string() : deep + "/missing-" + std::to_string(i) + ".wav",
                                      "",
                                      "",
                                      "",
                                      false};
    };

    std::atomic<int> repeatsTaken = 0;
    std::atomic<int> othersTaken = 0;
    std::atomic<int> busy = 0;
    std::atomic<int> unexpected = 0;
    std::size_t grewBy = 0;
    int boxes = 0;
    Paths opened;
    testsupport::RunCorvale({}, [&] {
        const afx::MessageBoxHandler previous = afx::SetMessageBoxHandler([&](const std::string&, UINT) {
            // The boxes of the missing files that were taken come later and are dismissed at once;
            // only the first box sends the flood.
            if (++boxes > 1)
                return IDOK;
            const std::size_t before = MemoryInUse();
            std::vector<std::thread> senders;
            std::atomic<int> done = 0;
            for (int sender = 0; sender < kSenders; ++sender)
                senders.emplace_back([&, sender] {
                    const std::string channel = instance::ShellChannelPath("corvale");
                    // Sender 0 takes 0, 8, 16 and so on, sender 1 takes 1, 9, 17. As the step is
                    // even, each sender keeps to one kind: four send only repeats, four only
                    // missing files. Together they cover each number below 20000 once.
                    for (int i = sender; i < 2 * kEach; i += kSenders) {
                        switch (instance::SendShellRequest(requestOf(i), channel)) {
                        case instance::HandOffResult::Taken: ++(i % 2 == 0 ? repeatsTaken : othersTaken); break;
                        case instance::HandOffResult::Busy: ++busy; break;
                        default: ++unexpected;
                        }
                    }
                    ++done;
                });
            // Events are pumped until each sender has raised the count as its last step, and only
            // then are the threads joined. Joining at once would block the loop while requests are
            // still being sent.
            testkit::PumpEventsUntil([&] { return done == kSenders; }, 600);
            for (std::thread& each : senders)
                each.join();
            // The sizes are unsigned, so a drop in memory use is taken as no growth instead of
            // wrapping round to a huge number.
            grewBy = MemoryInUse() > before ? MemoryInUse() - before : 0;
            return IDOK;
        });
        std::future<bool> first = HandOver(folder / "missing.wav");
        // The waiting requests are handled after the first box closes. One box is due for the file
        // that started it and one for each missing file taken; the tone is awaited as well,
        // because it opens without a box.
        testkit::PumpEventsUntil(
            [&] { return Ready(first) && boxes >= 1 + othersTaken && OpenPaths().count(tone.string()); }, 300);
        first.get();
        opened = OpenPaths();
        afx::SetMessageBoxHandler(previous);
    });

    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(repeatsTaken, kEach) << "a repeat of a waiting request was turned down";
    EXPECT_EQ(othersTaken + busy, kEach);
    EXPECT_LE(othersTaken, static_cast<int>(instance::CSingleInstanceServer::kMaxWaitingRequests));
    EXPECT_GT(busy, 0);
    EXPECT_EQ(boxes, 1 + othersTaken) << "one box for the first missing file and one for each other taken";
    EXPECT_EQ(opened, Paths{tone.string()}) << "the repeated path is one document";
    if (ResidentSizeIsTheProgramsOwn()) {
        // The limit is 16 MiB, or 16,777,216 bytes. Keeping all ten thousand long paths, at 3900
        // characters or more each, would take over 39 million bytes and break it.
        EXPECT_LT(grewBy, 16U << 20) << MemoryMeasureName();
    }
    std::printf(
        "%d requests behind a box: %d repeats taken as one, %d others taken, %d told busy; %s grew by %.1f MB\n",
        2 * kEach, repeatsTaken.load(), othersTaken.load(), busy.load(), MemoryMeasureName().c_str(),
        static_cast<double>(grewBy) / (1 << 20));
}

TEST(HandedRequests, APathOpenedAgainWhileItsOpeningShowsABoxIsTheSameDocument)
{
    const std::vector<SampleFile> samples = WriteSampleFiles(TestFolder("opening"));
    // This sample suits the test because its opening shows a box and still leaves a document, so
    // the two results can be compared.
    const auto refused = std::find_if(samples.begin(), samples.end(),
                                      [](const SampleFile& file) { return file.outcome == Outcome::BufferRefused; });
    ASSERT_NE(refused, samples.end());

    CDocument* inner = nullptr;
    CDocument* outer = nullptr;
    std::size_t documents = 0;
    testsupport::RunCorvale({}, [&] {
        bool first = true;
        const afx::MessageBoxHandler previous = afx::SetMessageBoxHandler([&](const std::string&, UINT) {
            // The flag is cleared before the nested open starts. If that open shows a box too, the
            // handler just answers it instead of opening the path again and recursing.
            if (std::exchange(first, false))
                inner = theApp.OpenDocumentFile(refused->path.c_str());
            return IDOK;
        });
        // The nested open runs inside this call, before it has returned its document. The two
        // pointers can match only if the document is already found by its path while it is still
        // being opened.
        outer = theApp.OpenDocumentFile(refused->path.c_str());
        documents = testkit::OpenDocuments().size();
        afx::SetMessageBoxHandler(previous);
    });
    EXPECT_NE(outer, nullptr);
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(documents, 1U);
}

} // namespace
} // namespace reliability
