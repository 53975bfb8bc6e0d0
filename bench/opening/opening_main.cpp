// What opening a wave file costs: a CSoundBuffer made from a file already in
// the page cache, as a document makes it, against read() of the same file
// into memory, in time and in resident memory.
//
// The parent makes the files (after checking the free space), warms the
// page cache, and runs every measurement in a fresh process of its own
// (this program again, with --trial=...), alternating the two ways.
#include "bench/opening/opening_trial.h"

#include "bench/support/benchmark_main.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"
#include "bench/support/self_run.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/sound/wavefile.h"

#include "testkit/sound/pcm_tone.h"
#include "testkit/sound/wavefile.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <vector>

namespace {

using namespace bench;

// Both goals are upper limits on ratios. An open may take 1.5 times its baseline, and memory
// growth in AddCase may reach 1.1 times the data, which is 70.4 MiB for a 64 MiB file.
constexpr double kTimeGoal = 1.5;
constexpr double kMemoryGoal = 1.1;
constexpr std::uint32_t kMiB = 1024 * 1024;

// One honest file to open. The byte count also divides the memory figures in AddCase, and rounds
// counts how often each of the two ways is run. The rate stands last with a default so that
// ordinary cases can leave it out.
struct Case {
    std::uint32_t bytes;
    std::uint16_t channels;
    int rounds;
    std::uint32_t rate = 44100;
};

// Division drops the remainder, so names are exact only for whole units: 64 MiB reads "64 MiB",
// 1024 MiB reads "1 GiB", and 1536 MiB would read "1 GiB" too.
std::string SizeName(std::uint32_t bytes)
{
    return bytes >= 1024 * kMiB ? std::to_string(bytes / (1024 * kMiB)) + " GiB"
                                : std::to_string(bytes / kMiB) + " MiB";
}

// The rate appears only when it differs from 44100: one mebibyte of mono at 8000 becomes "Open 1
// MiB mono at 8000 Hz".
std::string CaseName(const Case& c)
{
    return "Open " + SizeName(c.bytes) + (c.channels == 2 ? " stereo" : " mono") +
           (c.rate == 44100 ? "" : " at " + std::to_string(c.rate) + " Hz");
}

// Space open to unprivileged users, hence f_bavail, which is counted in units of f_frsize. The
// product is taken in 64 bits. A failed query counts as no space, so the caller skips the case.
std::uint64_t FreeBytes(const std::filesystem::path& folder)
{
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0)
        return 0;
    return std::uint64_t{info.f_bavail} * info.f_frsize;
}

// Makes sure the file is on disk and wholly in the page cache, so that the
// measurements read memory, not the disk, and no write-back runs under them.
void SettleInPageCache(const std::filesystem::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    fdatasync(fd);
    std::vector<char> chunk(4 * kMiB);
    // The bytes themselves are discarded; reading through to the end is what brings the pages in.
    while (read(fd, chunk.data(), chunk.size()) > 0) {
    }
    close(fd);
}

// One field of every cost, as numbers.
template <typename Field>
std::vector<double> Each(const std::vector<OpeningCost>& costs, Field OpeningCost::*field)
{
    std::vector<double> values;
    for (const OpeningCost& cost : costs)
        values.push_back(static_cast<double>(cost.*field));
    return values;
}

// Runs one measurement in a new process and parses the line RunTrial prints there. A fresh process
// starts without memory or a peak left by an earlier open, which would otherwise blur the growth
// figures.
OpeningCost Trial(const std::string& way, const std::filesystem::path& file)
{
    return ParseCost(RunSelf({"--trial=" + way, "--file=" + file.string()}));
}

// A 22 KB file whose header claims `claimed` bytes: against read() of the
// same file, and against the sound buffer made from the same samples under
// an honest header.
struct LyingCase {
    const char* name;
    testkit::PcmFormat format;
    std::uint32_t claimed;
};

constexpr std::size_t kLyingFileBytes = 22 * 1024;
// An absolute limit, not a ratio: memory reserved and touched according to a header claiming 2 or
// 4 GiB would pass it many times over, while the real samples take about 22 KB.
constexpr double kLyingMemoryGoalMiB = 64;
constexpr int kLyingRounds = 9;

// Writes a header followed by real tone samples. A declared size of 0 stands for the true one,
// which makes the honest file; any other value goes into the header as it is, with the samples
// unchanged.
void WriteClaiming(const std::filesystem::path& file, const LyingCase& c, std::uint32_t declared)
{
    // Whole frames that fit after the 44-byte header: 22528 - 44 leaves 22484 bytes, or 5621
    // frames of four bytes for 16-bit stereo, about a quarter of a second at 22050 Hz.
    const std::size_t frames = (kLyingFileBytes - 44) / c.format.BlockAlign();
    const std::vector<std::uint8_t> samples =
        testkit::ToneSamples(c.format, static_cast<double>(frames) / c.format.sampleRate, {440});
    std::vector<std::uint8_t> bytes =
        testkit::CanonicalHeader({.channels = c.format.channels,
                                  .sampleRate = c.format.sampleRate,
                                  .blockAlign = c.format.BlockAlign(),
                                  .bitsPerSample = c.format.bitsPerSample},
                                 declared == 0 ? static_cast<std::uint32_t>(samples.size()) : declared);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    testkit::WriteFile(file, bytes);
}

// Opens the claiming file and its honest twin through the sound buffer, and reads the claiming
// file plainly for reference. Only the first two enter the time ratio; the read() time is just
// shown beside them.
void AddLyingCase(FigureTable& table, const LyingCase& c, const std::filesystem::path& folder)
{
    const std::filesystem::path lying = folder / "lying.wav";
    const std::filesystem::path honest = folder / "honest.wav";
    WriteClaiming(lying, c, c.claimed);
    WriteClaiming(honest, c, 0);
    std::vector<OpeningCost> claimed;
    std::vector<OpeningCost> held;
    std::vector<OpeningCost> plain;
    RunRounds(kLyingRounds, {
                                [&] {
                                    // The cost is kept through the captured vector. The 0.0 only
                                    // gives the callback a number to return, and what RunRounds
                                    // itself returns is not used here.
                                    claimed.push_back(Trial("sound-buffer", lying));
                                    return 0.0;
                                },
                                [&] {
                                    held.push_back(Trial("sound-buffer", honest));
                                    return 0.0;
                                },
                                [&] {
                                    plain.push_back(Trial("plain-read", lying));
                                    return 0.0;
                                },
                            });
    const double seconds = Median(Each(claimed, &OpeningCost::seconds));
    const double heldSeconds = Median(Each(held, &OpeningCost::seconds));
    // A ratio of two medians, each taken over its own rounds. Both opens handle the same samples,
    // so what separates them is the size in the header.
    const double ratio = seconds / heldSeconds;
    const double peakMiB = Median(Each(claimed, &OpeningCost::peakGrowth)) / kMiB;
    table.Add({.name = std::string(c.name) + ": time",
               .measured = Quantity(seconds * 1e3, "ms"),
               .baseline = "same samples, honest header: " + Quantity(heldSeconds * 1e3, "ms") +
                           " (read(): " + Quantity(Median(Each(plain, &OpeningCost::seconds)) * 1e3, "ms") + ")",
               .ratio = ratio,
               .goalValue = ratio,
               .goal = Goal::AtMost(kTimeGoal)});
    // No ratio is shown, because neither the claimed nor the held size is a fair divisor. The goal
    // is tested on the peak in MiB instead.
    table.Add({.name = std::string(c.name) + ": peak resident growth",
               .measured = Bytes(Median(Each(claimed, &OpeningCost::peakGrowth))),
               .baseline = "claimed " + Bytes(c.claimed) + ", held " + Bytes(kLyingFileBytes),
               .ratio = std::nullopt,
               .goalValue = peakMiB,
               .goal = Goal::AtMost(kLyingMemoryGoalMiB)});
    std::filesystem::remove(lying);
    std::filesystem::remove(honest);
}

// Measures one file both ways and adds three rows: time against read(), peak growth, and growth
// that remains once the buffer is open. The memory rows are judged against the size of the data,
// not against read().
void AddCase(FigureTable& table, const Case& c, const std::filesystem::path& file)
{
    std::vector<OpeningCost> sound;
    std::vector<OpeningCost> plain;
    RunRounds(c.rounds, {
                            [&] {
                                sound.push_back(Trial("sound-buffer", file));
                                return 0.0;
                            },
                            [&] {
                                plain.push_back(Trial("plain-read", file));
                                return 0.0;
                            },
                        });
    auto seconds = [](const std::vector<OpeningCost>& costs) { return Each(costs, &OpeningCost::seconds); };
    auto peak = [](const std::vector<OpeningCost>& costs) { return Each(costs, &OpeningCost::peakGrowth); };
    auto resident = [](const std::vector<OpeningCost>& costs) { return Each(costs, &OpeningCost::residentGrowth); };
    const double data = c.bytes;
    const double timeRatio = MedianRatio(seconds(sound), seconds(plain));
    // Growth per byte of data: 1.0 means one full copy in memory, and a second full copy alive at
    // the same moment would bring it to about 2, well over the goal.
    const double peakRatio = Median(peak(sound)) / data;
    const double residentRatio = Median(resident(sound)) / data;
    const std::string name = CaseName(c);
    table.Add({.name = name + ": time",
               .measured = Quantity(Median(seconds(sound)) * 1e3, "ms"),
               .baseline = "read(): " + Quantity(Median(seconds(plain)) * 1e3, "ms"),
               .ratio = timeRatio,
               .goalValue = timeRatio,
               .goal = Goal::AtMost(kTimeGoal)});
    table.Add({.name = name + ": peak resident growth",
               .measured = Bytes(Median(peak(sound))),
               .baseline = "data " + Bytes(data) + " (read(): " + Bytes(Median(peak(plain))) + ")",
               .ratio = peakRatio,
               .goalValue = peakRatio,
               .goal = Goal::AtMost(kMemoryGoal)});
    table.Add({.name = name + ": resident growth once open",
               .measured = Bytes(Median(resident(sound))),
               .baseline = "data " + Bytes(data),
               .ratio = residentRatio,
               .goalValue = residentRatio,
               .goal = Goal::AtMost(kMemoryGoal)});
}

// The child's side of Trial. Standard output carries the cost line that the parent parses, so
// anything else printed here would get mixed into it.
int RunTrial(const Options& options)
{
    const std::string way = options.Text("trial", "");
    const std::filesystem::path file = options.Text("file", "");
    const OpeningCost cost =
        MeasureOpening(way == "sound-buffer" ? OpeningWay::SoundBuffer : OpeningWay::PlainRead, file);
    std::cout << FormatCost(cost) << '\n';
    return 0;
}

int RunBenchmark(const Options& options)
{
    const std::filesystem::path parent = options.Text("scratch", std::filesystem::temp_directory_path().string());
    // Given in MiB. A value of 64 drops the 1 GiB cases from the loop below; the low-rate case is
    // added whatever the limit.
    const auto largest = static_cast<std::uint32_t>(options.Number("largest-mib", 1024)) * kMiB;
    std::vector<Case> cases;
    // Larger files get fewer rounds, as each round starts two processes that go through the whole
    // file.
    for (const std::uint16_t channels : {std::uint16_t{2}, std::uint16_t{1}})
        for (const auto& [bytes, rounds] : {std::pair{1 * kMiB, 9}, std::pair{64 * kMiB, 5}, std::pair{1024 * kMiB, 3}})
            if (bytes <= largest)
                cases.push_back({bytes, channels, rounds});
    // A low-rate file, which the sound layer keeps upsampled for the engine.
    cases.push_back({1 * kMiB, 1, 9, 8000});

    FigureTable table("Opening: CSoundBuffer on a wave file in the page cache, vs read() into memory");
    testkit::TemporaryDirectory scratch("corvale-bench-open", parent);
    for (const Case& c : cases) {
        // Room for this file and a margin; files are removed as soon as
        // their case is measured.
        const std::uint64_t needed = std::uint64_t{c.bytes} + 256ull * kMiB;
        // For the 1 GiB case this asks for 1280 MiB. Too little space costs only this case, which
        // leaves a note in the report, and smaller ones can still run.
        if (FreeBytes(scratch.Path()) < needed) {
            table.Note(CaseName(c) + ": skipped, only " + Bytes(static_cast<double>(FreeBytes(scratch.Path()))) +
                       " free in " + scratch.Path().string());
            continue;
        }
        const std::filesystem::path file = scratch.Path() / "sound.wav";
        testkit::WriteToneWave(
            file, {.channels = c.channels, .sampleRate = c.rate, .frequency = 440.0, .amplitude = 0.25}, c.bytes);
        // Has to come after the file is written and before the first trial, or the first round
        // would bear disk work that later rounds do not.
        SettleInPageCache(file);
        // A failed trial becomes a note, so the remaining cases still run. The file is removed
        // after the catch, on success and failure alike, which frees the space and the name for
        // the next case.
        try {
            AddCase(table, c, file);
        } catch (const std::exception& error) {
            table.Note(CaseName(c) + ": " + error.what());
        }
        std::filesystem::remove(file);
    }
    // The formats list channels, rate and bits. Each claimed size is a whole number of frames in
    // its format: 0xFFFFFFE0 is 32 bytes short of 4 GiB and divides by four.
    for (const LyingCase& c : {LyingCase{"22 KB claiming 4 GiB of 8-bit stereo", {2, 22050, 8}, 0xFFFFFFE0},
                               LyingCase{"22 KB claiming 2 GiB of 8-bit mono", {1, 22050, 8}, 0x7FFFFFF0},
                               LyingCase{"22 KB claiming 4 GiB of 16-bit stereo", {2, 22050, 16}, 0xFFFFFFE0}})
        AddLyingCase(table, c, scratch.Path());
    table.Note("claiming files: medians of 9 rounds, the three opens alternating; the time goal is against the same "
               "samples under an honest header");
    table.Note("files: 16-bit PCM at 44.1 kHz unless named otherwise; each measurement in a fresh process, the two "
               "ways alternating; "
               "medians of 9, 5 and 3 rounds for 1 MiB, 64 MiB and 1 GiB");
    table.Note("resident growth: VmHWM (reset before the open) and VmRSS after it, above VmRSS before it");
    PrintReport(table, std::cout);
    return 0;
}

int RunWith(const Options& options)
{
    // Trial always passes a non-empty --trial, so a child process measures once and never starts
    // the whole benchmark again.
    return options.Text("trial", "").empty() ? RunBenchmark(options) : RunTrial(options);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("opening", argc, argv, RunWith);
}
