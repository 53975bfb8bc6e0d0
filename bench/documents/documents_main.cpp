// How many documents can be open at once: ten thousand small wave files,
// each opened as a document opens it (a CSoundBuffer with all four controls
// on an offline device), then all played together and mixed. Baseline in
// the same run: the same files read() into memory, the least any program
// holding them pays. Each way runs in a fresh process of its own.
#include "bench/support/benchmark_main.h"
#include "bench/support/clocks.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "bench/support/self_run.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/process/resident_memory.h"
#include "testkit/sound/wavefile.h"

#include "dsound/dsound_offline.h"
#include "sound/soundbuffer.h"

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

constexpr double kGoalDocuments = 10000;
constexpr std::uint32_t kRate = 44100;
constexpr double kMixSeconds = 1.0;

struct Opened {
    int documents = 0;
    double seconds = 0;
    std::int64_t residentGrowth = 0;
    double mixRealtime = 0; // seconds mixed per CPU second, all playing
};

std::string Format(const Opened& opened)
{
    std::ostringstream line;
    line << opened.documents << ' ' << opened.seconds << ' ' << opened.residentGrowth << ' ' << opened.mixRealtime;
    return line.str();
}

Opened Parse(const std::string& line)
{
    Opened opened;
    std::istringstream(line) >> opened.documents >> opened.seconds >> opened.residentGrowth >> opened.mixRealtime;
    return opened;
}

std::vector<std::string> FileNames(const std::string& folder, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(folder + "/wave" + std::to_string(i) + ".wav");
    return names;
}

Opened OpenAsDocuments(const std::vector<std::string>& files)
{
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreateOffline(48000, &device)))
        throw std::runtime_error("no offline device");
    Opened opened;
    const std::int64_t before = testkit::ResidentBytes();
    const double start = WallSeconds();
    std::vector<std::unique_ptr<CSoundBuffer>> documents;
    for (const std::string& file : files) {
        documents.push_back(std::make_unique<CSoundBuffer>(file.c_str(), device, 0xF0));
        if (!documents.back()->m_p3DBuffer)
            break;
        ++opened.documents;
    }
    opened.seconds = WallSeconds() - start;
    opened.residentGrowth = testkit::ResidentBytes() - before;

    for (const auto& document : documents)
        document->Play(DSBPLAY_LOOPING);
    std::vector<std::int16_t> mix(2 * 48000);
    const double cpu = ThreadCpuSeconds();
    DirectSoundRenderOffline(device, mix.data(), static_cast<std::size_t>(kMixSeconds * 48000));
    opened.mixRealtime = kMixSeconds / (ThreadCpuSeconds() - cpu);
    documents.clear();
    device->Release();
    return opened;
}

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

int RunBenchmark(const Options& options)
{
    const int count = static_cast<int>(options.Number("documents", kGoalDocuments));
    const double seconds = options.Number("seconds-each", 0.1);
    const testkit::TemporaryDirectory scratch("corvale-bench-documents");
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    for (const std::string& file : FileNames(scratch.Path().string(), count))
        testkit::WriteToneWave(file, {.channels = 1, .sampleRate = kRate, .frequency = 440.0, .amplitude = 0.25},
                               2 * frames);

    const auto args = [&](const std::string& way) {
        return std::vector<std::string>{"--trial=" + way, "--folder=" + scratch.Path().string(),
                                        "--documents=" + std::to_string(count)};
    };
    const Opened documents = Parse(RunSelf(args("documents")));
    const Opened read = Parse(RunSelf(args("read")));

    FigureTable table("Documents: " + std::to_string(count) + " wave files of " + Quantity(seconds, "s") +
                      " open at once");
    table.Add({.name = "Documents open",
               .measured = std::to_string(documents.documents),
               .baseline = "files read: " + std::to_string(read.documents),
               .ratio = static_cast<double>(documents.documents) / read.documents,
               .goalValue = documents.documents,
               .goal = Goal::AtLeast(kGoalDocuments)});
    table.Add({.name = "Time to open them all",
               .measured = Quantity(documents.seconds, "s"),
               .baseline = "read(): " + Quantity(read.seconds, "s"),
               .ratio = documents.seconds / read.seconds,
               .goalValue = std::nullopt,
               .goal = std::nullopt});
    table.Add({.name = "Resident memory they take",
               .measured = Bytes(static_cast<double>(documents.residentGrowth)),
               .baseline = "read(): " + Bytes(static_cast<double>(read.residentGrowth)),
               .ratio = static_cast<double>(documents.residentGrowth) / static_cast<double>(read.residentGrowth),
               .goalValue = std::nullopt,
               .goal = std::nullopt});
    table.Add({.name = "All playing, mixed",
               .measured = Quantity(documents.mixRealtime, "x realtime"),
               .baseline = "",
               .ratio = std::nullopt,
               .goalValue = documents.mixRealtime,
               .goal = Goal::AtLeast(1.0)});
    table.Note("each file: mono 16-bit 44.1 kHz tone; documents: CSoundBuffer with flags 0xF0 on an offline "
               "48 kHz device, all looping for the mix, one core");
    PrintReport(table, std::cout);
    return 0;
}

int RunWith(const Options& options)
{
    const std::string trial = options.Text("trial", "");
    if (trial.empty())
        return RunBenchmark(options);
    const auto files = FileNames(options.Text("folder", ""), static_cast<int>(options.Number("documents", 0)));
    std::cout << Format(trial == "documents" ? OpenAsDocuments(files) : ReadIntoMemory(files)) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("documents", argc, argv, RunWith);
}
