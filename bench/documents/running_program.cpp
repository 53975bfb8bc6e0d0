/*
 * Drives one child process through its windows: feeds it documents by starting the same executable
 * again with a file argument, times how soon each shows, and ends it. The constructor must see the
 * first document's window before anything else can run, since that wait stores the window id
 * keystrokes are aimed at. Later waits replace the id. A running count of files handed over goes
 * into the error End throws.
 */
#include "bench/documents/running_program.h"

#include "bench/support/clocks.h"
#include "testkit/harness/input.h"
#include "testkit/harness/program_handoff.h"
#include "testkit/harness/text_file.h"
#include "testkit/harness/window_titles.h"
#include "testkit/process/resident_memory.h"

#include "testkit/harness/build_outputs.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <list>
#include <stdexcept>
#include <thread>
#include <utility>

namespace bench {

namespace {

const std::string kMainTitle = "Corvale Ver 2.0";
constexpr int kStartsAtOnce = 8;
// A start the program turned away for having too many files waiting to
// open ends with EXIT_FAILURE (the starts at once share one log, so what it
// says may be lost).
constexpr std::chrono::milliseconds kBusyPause(200);
constexpr e2e::Seconds kPatience(120);
// For the documents that many starts at once queued up.
constexpr e2e::Seconds kQueuePatience(3600);

} // namespace

// `display` is kept by reference, so it must outlive this object. The environment is kept as well,
// because later starts need the same home and sound server as the first.
RunningProgram::RunningProgram(const e2e::XServer& display, const e2e::SoundServer& sound,
                               const std::filesystem::path& home, const std::filesystem::path& first)
    : m_display(display)
    , m_environment(sound.ClientEnvironment()
                        .Set("HOME", home.string())
                        .Set("XDG_CONFIG_HOME", (home / ".config").string())
                        .Set("XDG_DATA_HOME", (home / ".local" / "share").string()))
    , m_home(home)
{
    std::filesystem::create_directories(home / "logs");
    m_program = std::make_unique<e2e::ProgramProcess>(
        display, e2e::ProgramPath(), std::vector<std::string>{first.string()}, m_environment, home / "logs");
    WaitForDocument(first, kPatience);
    m_documents = 1;
}

std::int64_t RunningProgram::ResidentBytes() const
{
    return testkit::ResidentBytesOf(m_program->Pid());
}

void RunningProgram::WaitForDocument(const std::filesystem::path& file, e2e::Seconds patience)
{
    // The whole caption has to match, but only the file name enters it: /tmp/a/one.x waits for
    // "Corvale Ver 2.0 - one.x". Consecutive files therefore need different names for the wait to
    // tell them apart.
    m_mainWindow = m_program->WaitForWindow(e2e::ExactTitle(kMainTitle + " - " + file.filename().string()), patience);
}

double RunningProgram::HandOver(const std::vector<std::filesystem::path>& files)
{
    const double start = WallSeconds();
    for (const std::filesystem::path& file : files) {
        e2e::OpenInRunningProgram(m_display, e2e::ProgramPath(), file, m_environment, m_home / "logs");
        WaitForDocument(file, kPatience);
        ++m_documents;
    }
    return WallSeconds() - start;
}

// The starts hand their files over faster than the program opens them: a
// start the program turns away because too many files wait already is made
// again once the program has caught up a little.
void RunningProgram::HandOverAtOnce(const std::vector<std::filesystem::path>& files, const std::filesystem::path& last)
{
    struct Start {
        Start(const RunningProgram& program, std::filesystem::path handed)
            : file(std::move(handed))
            , process(program.m_display, e2e::ProgramPath(), std::vector<std::string>{file.string()},
                      program.m_environment, program.m_home / "logs")
        {
        }
        // Must stay declared before `process`, whose initializer reads it after `handed` has been
        // moved from.
        std::filesystem::path file;
        e2e::ProgramProcess process;
    };
    // A list keeps `oldest` in finishOldest valid while a retry appends to it; a vector could
    // reallocate under that reference.
    std::list<Start> starts;
    const auto start = [&](const std::filesystem::path& file) { starts.emplace_back(*this, file); };
    const auto finishOldest = [&] {
        Start& oldest = starts.front();
        // No exit code within the patience also compares unequal to 0. So 0 drops the start,
        // EXIT_FAILURE makes it again, and another code or a timeout throws, the latter as "still
        // running".
        if (const std::optional<int> code = oldest.process.WaitForExit(kPatience); code != 0) {
            if (code != EXIT_FAILURE)
                throw std::runtime_error("a second start did not hand its file over (" +
                                         (code ? "exit " + std::to_string(*code) : std::string("still running")) + ")");
            std::this_thread::sleep_for(kBusyPause);
            start(oldest.file);
        }
        starts.pop_front();
    };
    for (const std::filesystem::path& file : files) {
        if (starts.size() == kStartsAtOnce)
            finishOldest();
        start(file);
        // Counted here and not in `start`, so that a retry does not count its file twice.
        ++m_documents;
    }
    // A retry joins the back of the list, so this runs until each start has exited with 0. Only
    // then is `last` handed over, behind all the others, which is why its wait gets the long
    // patience.
    while (!starts.empty())
        finishOldest();
    e2e::OpenInRunningProgram(m_display, e2e::ProgramPath(), last, m_environment, m_home / "logs");
    WaitForDocument(last, kQueuePatience);
    ++m_documents;
}

double RunningProgram::CommandThenHandOver(const std::vector<std::string>& keys, const std::filesystem::path& next)
{
    const e2e::Input input(m_display);
    // The clock covers focusing, the keys and the hand-over, so HandOver's own figure is dropped.
    const double start = WallSeconds();
    input.Focus(m_mainWindow);
    for (const std::string& key : keys)
        input.Key(key);
    HandOver({next});
    return WallSeconds() - start;
}

double RunningProgram::End(Ending ending)
{
    const e2e::Input input(m_display);
    if (ending != Ending::Signal)
        input.Focus(m_mainWindow);
    // Started after focusing, so only the request to end and the exit itself are timed.
    const double start = WallSeconds();
    switch (ending) {
    case Ending::FileExit:
        input.Key("alt+f");
        input.Key("x");
        break;
    case Ending::Signal: ::kill(m_program->Pid(), SIGTERM); break;
    case Ending::CloseMainWindow: input.Key("alt+F4"); break;
    }
    const std::optional<int> code = m_program->WaitForExit(kPatience);
    const double seconds = WallSeconds() - start;
    // A timeout leaves `code` empty and throws too; after SIGTERM the program must likewise report
    // 0.
    if (code != 0)
        throw std::runtime_error("the program did not end cleanly with " + std::to_string(m_documents) +
                                 " documents open");
    return seconds;
}

std::string RunningProgram::FirstRecentFile() const
{
    const std::string profile = e2e::ReadTextFile(m_home / ".config" / "Brackwell" / "Corvale.conf");
    const std::string key = "File1=";
    const auto at = profile.find(key);
    if (at == std::string::npos)
        return {};
    const auto end = profile.find('\n', at);
    // With the key at 9 and the newline at 21, the value starts at 15 and has 21 - 9 - 6 = 6
    // characters. Without a newline it runs to the end of the text.
    return profile.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

} // namespace bench
