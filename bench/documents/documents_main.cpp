// Any number of documents, measured on the real program with its windows
// (Xvfb with Openbox, a private PulseAudio, the program's own sound device):
// the time to open one more document when 100, 1,000, 1,500 and 10,000 are
// open, each handed to the running program as the desktop hands it, against
// the same hand-offs at the first documents; the resident memory each
// document adds beyond its samples; Window > Cascade and Tile and Sound >
// Play All and Stop All with all of them open; and how long File > Exit
// takes with them all open, against the same exit with one document (a
// termination signal and the window manager closing the main window at
// 1,500). Then, without windows, what the sound buffers alone cost: ten
// thousand files opened as a document opens them (a CSoundBuffer on an
// offline device) and mixed, against read() of the same files.
#include "bench/documents/running_program.h"
#include "bench/support/benchmark_main.h"
#include "bench/support/clocks.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "bench/support/self_run.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/harness/window_manager.h"
#include "testkit/process/resident_memory.h"
#include "testkit/sound/wavefile.h"

#include "dsound/dsound_offline.h"
#include "sound/soundbuffer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace bench;

// Also the default of both the "documents" and the "buffers" option, so a plain run works at the
// size the goal names.
constexpr double kGoalDocuments = 10000;
constexpr std::uint32_t kRate = 44100;
constexpr double kMixSeconds = 1.0;

// The result of one windowless trial. It travels from the child process to its parent as one line
// of text, written by Format and read by Parse.
struct Opened {
    int documents = 0;
    double seconds = 0;
    std::int64_t residentGrowth = 0;
    double mixRealtime = 0; // seconds mixed per CPU second, all playing
};

// The order of the fields must stay the same as in Parse; they are separated by spaces and carry
// no names.
std::string Format(const Opened& opened)
{
    std::ostringstream line;
    line << opened.documents << ' ' << opened.seconds << ' ' << opened.residentGrowth << ' ' << opened.mixRealtime;
    return line.str();
}

Opened Parse(const std::string& line)
{
    Opened opened;
    // Fields that cannot be read from an empty line keep their zero defaults.
    std::istringstream(line) >> opened.documents >> opened.seconds >> opened.residentGrowth >> opened.mixRealtime;
    return opened;
}

// The names depend only on folder and count, so the process that writes the files and the trial
// that opens them agree without passing a list.
std::vector<std::string> FileNames(const std::string& folder, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(folder + "/wave" + std::to_string(i) + ".wav");
    return names;
}

// Opens the files one after another as sound buffers and keeps them all, then plays them together
// and renders one stretch of the mix. Opening time, memory growth and mixing speed are measured
// separately.
Opened OpenAsDocuments(const std::vector<std::string>& files)
{
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreateOffline(48000, &device)))
        throw std::runtime_error("no offline device");
    Opened opened;
    // Taken once the device exists, so the device's own memory is not counted as growth.
    const std::int64_t before = testkit::ResidentBytes();
    const double start = WallSeconds();
    std::vector<std::unique_ptr<CSoundBuffer>> documents;
    for (const std::string& file : files) {
        documents.push_back(std::make_unique<CSoundBuffer>(file.c_str(), device, 0xF0));
        // A missing 3D buffer is taken as a failed open and ends the loop, so the count is the
        // number of files opened before the first failure.
        if (!documents.back()->m_p3DBuffer)
            break;
        ++opened.documents;
    }
    opened.seconds = WallSeconds() - start;
    opened.residentGrowth = testkit::ResidentBytes() - before;

    for (const auto& document : documents)
        document->Play(DSBPLAY_LOOPING);
    // Two channels of 48,000 frames, exactly what kMixSeconds of 1.0 asks for at 48 kHz; a longer
    // mix needs a larger buffer here.
    std::vector<std::int16_t> mix(2 * 48000);
    const double cpu = ThreadCpuSeconds();
    DirectSoundRenderOffline(device, mix.data(), static_cast<std::size_t>(kMixSeconds * 48000));
    // Seconds of sound per second of this thread's CPU time: one second mixed in 0.25 s of CPU
    // gives 4. Below 1 the mix could not keep up with playback.
    opened.mixRealtime = kMixSeconds / (ThreadCpuSeconds() - cpu);
    // The buffers are destroyed before the device they were created on is released.
    documents.clear();
    device->Release();
    return opened;
}

// The baseline for OpenAsDocuments: the same files read whole. The contents stay in memory until
// the growth has been measured, so both ways hold all their files at that moment.
Opened ReadIntoMemory(const std::vector<std::string>& files)
{
    Opened opened;
    const std::int64_t before = testkit::ResidentBytes();
    const double start = WallSeconds();
    std::vector<std::vector<char>> contents;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char>& content = contents.emplace_back(std::filesystem::file_size(file));
        if (in.read(content.data(), static_cast<std::streamsize>(content.size())))
            ++opened.documents;
    }
    opened.seconds = WallSeconds() - start;
    opened.residentGrowth = testkit::ResidentBytes() - before;
    return opened;
}

// The two flat goals are ratios: the time for one more document divided by the time at the first
// documents.
constexpr double kGoalFlatAt1500 = 1.3;
constexpr double kGoalFlatAt10000 = 1.5;
constexpr double kGoalExitAt1500 = 1.0;  // s
constexpr double kGoalExitAt10000 = 3.0; // s
constexpr double kGoalCommandPerWindowMs = 0.1;

std::vector<std::filesystem::path> Paths(const std::vector<std::string>& names)
{
    return {names.begin(), names.end()};
}

// Opens documents until `documents` are open, by several starts at once.
void FillTo(RunningProgram& program, const std::vector<std::filesystem::path>& files, std::size_t& next, int documents)
{
    // One less than the number missing, because the last file is passed separately below. With 21
    // open and 100 wanted, 78 go at once and one follows. At least one file is handed over, even
    // when nothing is missing.
    const auto count = static_cast<std::size_t>(std::max(0, documents - program.Documents() - 1));
    program.HandOverAtOnce({files.begin() + static_cast<long>(next), files.begin() + static_cast<long>(next + count)},
                           files[next + count]);
    next += count + 1;
}

// The seconds per document of `sample` hand-offs, each waited for.
double TimePerDocument(RunningProgram& program, const std::vector<std::filesystem::path>& files, std::size_t& next,
                       int sample)
{
    // `next` is the caller's position in the file list. It moves past the files used here, so
    // later steps hand over files that are not open yet.
    const auto count = static_cast<std::size_t>(sample);
    const double seconds =
        program.HandOver({files.begin() + static_cast<long>(next), files.begin() + static_cast<long>(next + count)});
    next += count;
    return seconds / sample;
}

std::string Count(int documents)
{
    std::string text = std::to_string(documents);
    // Puts commas in from the right, so the positions still to come do not shift: 10000 has five
    // digits, gets one at position 2 and becomes 10,000. Three digits or fewer give a start of 0
    // or below and stay as they are.
    for (auto at = static_cast<int>(text.size()) - 3; at > 0; at -= 3)
        text.insert(static_cast<std::size_t>(at), ",");
    return text;
}

// Measures one long-lived program as it fills up: hand-offs and memory at each level, then the
// menu commands, then its exit. Shorter runs follow, one for each way of ending. They all draw
// from one file list through `next`, so the order of the steps decides which files each one gets.
void RunWithWindows(const Options& options)
{
    const int count = static_cast<int>(options.Number("documents", kGoalDocuments));
    const int sample = static_cast<int>(options.Number("sample", 20));
    // The runs that compare the endings stop at 1,500 documents, or at the requested count when
    // that is smaller.
    const int endings = std::min(1500, count);
    const double seconds = options.Number("seconds-each", 0.1);
    const testkit::TemporaryDirectory scratch("corvale-bench-documents");
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    // Room for the main run, the three ending runs and the timed or single hand-offs: by default
    // 10,000 + 4,500 + 200 = 14,700 files.
    const std::vector<std::filesystem::path> files =
        Paths(FileNames((scratch.Path() / "files").string(), count + 3 * endings + 10 * sample));
    std::filesystem::create_directories(scratch.Path() / "files");
    for (const std::filesystem::path& file : files)
        testkit::WriteToneWave(file.string(),
                               {.channels = 1, .sampleRate = kRate, .frequency = 440.0, .amplitude = 0.25}, frames);
    const double sampleBytes = 2.0 * frames;

    // The window manager needs the display, so the display comes first. The programs are declared
    // after all three servers and are therefore destroyed before them.
    const e2e::XServer display;
    const e2e::WindowManager windowManager(display, scratch.Path() / "openbox.log");
    const e2e::SoundServer sound;
    std::size_t next = 0;

    double exitWithOne = 0;
    {
        RunningProgram one(display, sound, scratch.Path() / "home-one", files[next++]);
        // The exit time with one document is the baseline for the exit rows further down. The
        // block destroys this program before the next one starts.
        exitWithOne = one.End(Ending::FileExit);
    }

    RunningProgram program(display, sound, scratch.Path() / "home", files[next++]);
    // The reference for the ratios below, taken while only the first few documents are open.
    const double first = TimePerDocument(program, files, next, sample);
    // Read after the first hand-offs, so what the program needs to start is not spread over the
    // documents added later.
    const std::int64_t residentFirst = program.ResidentBytes();
    const int documentsFirst = program.Documents();

    FigureTable table("Documents: wave files of " + Quantity(seconds, "s") +
                      " opened in the running program, with their windows");
    std::vector<int> levels;
    // Keeps the fixed levels below the requested count and ends with the count itself: 1,200 gives
    // 100, 1,000 and 1,200.
    for (int level : {100, 1000, 1500, 10000})
        if (level < count)
            levels.push_back(level);
    levels.push_back(count);
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    double perDocumentLast = first;
    for (int level : levels) {
        FillTo(program, files, next, level);
        // The timed documents come on top of the level: at 100 with a sample of 20, the 101st to
        // the 120th are timed, and the next fill starts from 120.
        const double perDocument = TimePerDocument(program, files, next, sample);
        perDocumentLast = perDocument;
        std::optional<Goal> goal;
        // Only these two levels are judged; the others are shown without a goal.
        if (level == 1500)
            goal = Goal::AtMost(kGoalFlatAt1500);
        if (level == 10000)
            goal = Goal::AtMost(kGoalFlatAt10000);
        table.Add({.name = "One more document with " + Count(level) + " open",
                   .measured = Quantity(perDocument * 1e3, "ms"),
                   .baseline = "with 1 to " + std::to_string(sample) + " open: " + Quantity(first * 1e3, "ms"),
                   .ratio = perDocument / first,
                   .goalValue = perDocument / first,
                   .goal = goal});
        if (level == 1000 || level == count) {
            // Growth since the first reading, divided by the documents added since then. At level
            // 1,000 with a sample of 20 that is 1,020 - 21 = 999 documents.
            const double growth =
                static_cast<double>(program.ResidentBytes() - residentFirst) / (program.Documents() - documentsFirst);
            table.Add({.name = "Resident memory per document beyond its samples, " + Count(level) + " open",
                       .measured = Quantity((growth - sampleBytes) / 1024, "KiB"),
                       .baseline = "its samples: " + Quantity(sampleBytes / 1024, "KiB"),
                       .ratio = growth / sampleBytes,
                       .goalValue = std::nullopt,
                       .goal = std::nullopt});
        }
    }

    const int open = program.Documents();
    const std::pair<const char*, std::vector<std::string>> commands[] = {
        {"Window > Cascade", {"alt+w", "c"}},
        {"Window > Tile", {"alt+w", "t"}},
        {"Sound > Play All", {"alt+s", "p"}},
        {"Sound > Stop All", {"alt+s", "s"}},
    };
    // The keys themselves and the hand-off after them: the View menu opened
    // and closed, which costs nothing per window.
    const std::vector<std::string> noCommand = {"alt+v", "Escape"};
    for (const auto& [name, keys] : commands) {
        // Measured again right before each command, so both figures come from nearly the same
        // number of open windows.
        const double baseline = program.CommandThenHandOver(noCommand, files[next++]);
        const double taken = program.CommandThenHandOver(keys, files[next++]);
        // The baseline can come out slower by chance, hence the floor at zero. With 10,020
        // windows, 550 ms against 49 ms leaves 501 ms, or 0.05 ms per window, which the table
        // shows as 50 us.
        const double perWindowMs = std::max(0.0, taken - baseline) / open * 1e3;
        table.Add({.name = std::string(name) + " with " + Count(open) + " windows, per window",
                   .measured = Quantity(perWindowMs * 1e3, "us"),
                   .baseline = "keys and a hand-off alone: " + Quantity(baseline * 1e3, "ms") + ", with it " +
                               Quantity(taken * 1e3, "ms"),
                   .ratio = std::nullopt,
                   .goalValue = perWindowMs,
                   .goal = Goal::AtMost(kGoalCommandPerWindowMs)});
    }

    // Every hand-over moves `next` past the file it used, so the one just before it was opened
    // last and should lead the recent files.
    const std::filesystem::path lastOpened = files[next - 1];
    const double exitWithAll = program.End(Ending::FileExit);
    // An exit that lost the recent files would make the time meaningless, so the run stops here
    // instead of reporting it.
    if (program.FirstRecentFile() != lastOpened.string())
        throw std::runtime_error("File > Exit did not store the last file opened first in the recent files");
    // Judged only when at least 10,000 documents were open; a smaller run still shows the time.
    table.Add({.name = "File > Exit with " + Count(program.Documents()) + " documents",
               .measured = Quantity(exitWithAll, "s"),
               .baseline = "with 1: " + Quantity(exitWithOne, "s"),
               .ratio = exitWithAll / exitWithOne,
               .goalValue = exitWithAll,
               .goal = program.Documents() >= 10000 ? std::optional(Goal::AtMost(kGoalExitAt10000)) : std::nullopt});

    // File > Exit appears again so that all three endings are compared at the same number of
    // documents.
    const std::pair<Ending, const char*> otherEndings[] = {
        {Ending::FileExit, "File > Exit"},
        {Ending::Signal, "A termination signal (SIGTERM)"},
        {Ending::CloseMainWindow, "Closing the main window"},
    };
    int run = 0;
    for (const auto& [ending, name] : otherEndings) {
        // Each ending gets a home folder of its own, home-1 to home-3, so the recent files checked
        // below cannot come from an earlier run.
        RunningProgram other(display, sound, scratch.Path() / ("home-" + std::to_string(++run)), files[next++]);
        // The file given at the start counts towards the total: from 1 open to 1,500, the fill
        // hands over 1,498 at once and then one more.
        FillTo(other, files, next, endings);
        const double taken = other.End(ending);
        if (other.FirstRecentFile() != files[next - 1].string())
            throw std::runtime_error(std::string(name) + " did not store the recent files");
        // The goal applies from 1,500 documents up, so a run with a smaller count gives this row
        // no verdict.
        table.Add({.name = std::string(name) + " with " + Count(other.Documents()) + " documents",
                   .measured = Quantity(taken, "s"),
                   .baseline = "File > Exit with 1: " + Quantity(exitWithOne, "s"),
                   .ratio = taken / exitWithOne,
                   .goalValue = taken,
                   .goal = other.Documents() >= 1500 ? std::optional(Goal::AtMost(kGoalExitAt1500)) : std::nullopt});
    }
    table.Note("each document: a mono 16-bit 44.1 kHz tone handed to the running program by a second start of it, "
               "waited for until the main window's caption names it; the documents between the measured ones "
               "are handed over by eight starts at once");
    table.Note("time per document: mean of " + std::to_string(sample) +
               " hand-offs, the start of a process included; commands: from the keys to the window of one more "
               "hand-off, less the same for the View menu opened and closed, divided by the windows (goal in ms); "
               "endings: from the keys (or the signal) to the process's end, the recent files checked "
               "afterwards");
    PrintReport(table, std::cout);
}

// Writes the files, then has this same program run twice as a child, once for each way of opening
// them. With separate processes, memory one way leaves behind cannot distort the growth measured
// for the other.
int RunWithoutWindows(const Options& options)
{
    // A separate option from "documents", so the two halves can be sized independently; the child
    // receives this count under the name "documents".
    const int count = static_cast<int>(options.Number("buffers", kGoalDocuments));
    const double seconds = options.Number("seconds-each", 0.1);
    const testkit::TemporaryDirectory scratch("corvale-bench-documents");
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    for (const std::string& file : FileNames(scratch.Path().string(), count))
        testkit::WriteToneWave(file, {.channels = 1, .sampleRate = kRate, .frequency = 440.0, .amplitude = 0.25},
                               2 * frames);

    // A "trial" value is what makes RunWith in the child measure one way and print its line
    // instead of running the whole benchmark.
    const auto args = [&](const std::string& way) {
        return std::vector<std::string>{"--trial=" + way, "--folder=" + scratch.Path().string(),
                                        "--documents=" + std::to_string(count)};
    };
    const Opened documents = Parse(RunSelf(args("documents")));
    const Opened read = Parse(RunSelf(args("read")));

    FigureTable table("Sound buffers alone, no windows: " + std::to_string(count) + " wave files of " +
                      Quantity(seconds, "s") + " open at once");
    // The goal is the full 10,000, so a run asked for fewer buffers cannot reach it.
    table.Add({.name = "Sound buffers open",
               .measured = std::to_string(documents.documents),
               .baseline = "files read: " + std::to_string(read.documents),
               .ratio = static_cast<double>(documents.documents) / read.documents,
               .goalValue = documents.documents,
               .goal = Goal::AtLeast(kGoalDocuments)});
    table.Add({.name = "Time to open the buffers",
               .measured = Quantity(documents.seconds, "s"),
               .baseline = "read(): " + Quantity(read.seconds, "s"),
               .ratio = documents.seconds / read.seconds,
               .goalValue = std::nullopt,
               .goal = std::nullopt});
    table.Add({.name = "Resident memory the buffers take",
               .measured = Bytes(static_cast<double>(documents.residentGrowth)),
               .baseline = "read(): " + Bytes(static_cast<double>(read.residentGrowth)),
               .ratio = static_cast<double>(documents.residentGrowth) / static_cast<double>(read.residentGrowth),
               .goalValue = std::nullopt,
               .goal = std::nullopt});
    // The goal of 1.0 means the mix is rendered at least as fast as it would be heard.
    table.Add({.name = "All buffers playing, mixed",
               .measured = Quantity(documents.mixRealtime, "x realtime"),
               .baseline = "",
               .ratio = std::nullopt,
               .goalValue = documents.mixRealtime,
               .goal = Goal::AtLeast(1.0)});
    table.Note("each file: mono 16-bit 44.1 kHz tone; buffers: CSoundBuffer with flags 0xF0 on an offline "
               "48 kHz device in this process, no window, all looping for the mix, one core");
    PrintReport(table, std::cout);
    return 0;
}

// Serves both roles: without a trial it is the benchmark itself, with one it is the child started
// by RunWithoutWindows.
int RunWith(const Options& options)
{
    const std::string trial = options.Text("trial", "");
    if (trial.empty()) {
        // Gives no result code: its failures arrive as exceptions, and one thrown here means the
        // windowless half does not run.
        RunWithWindows(options);
        return RunWithoutWindows(options);
    }
    const auto files = FileNames(options.Text("folder", ""), static_cast<int>(options.Number("documents", 0)));
    // The parent parses this line, so a trial should print nothing else to standard output. Any
    // trial name other than "documents" selects plain reading.
    std::cout << Format(trial == "documents" ? OpenAsDocuments(files) : ReadIntoMemory(files)) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("documents", argc, argv, RunWith);
}
