/*
 * Opens a folder's wave files one after another in a single running program, then records what it
 * plays and pictures its main window. The X server, sound server, settings folder and program are
 * locals of one function, so leaving it by return or by exception destroys them in reverse order.
 * The window title is the signal that a file has been opened, and input is sent only after the
 * last title has appeared. The figures in the result are computed from the finished recording,
 * once the program has been stopped.
 */
#include "tools/headless_demo/headless_demo.h"

#include "testkit/files/temporary_directory.h"
#include "testkit/harness/build_outputs.h"
#include "testkit/harness/environment.h"
#include "testkit/harness/program_handoff.h"
#include "testkit/harness/screen_image.h"
#include "testkit/harness/sound_stretches.h"
#include "testkit/harness/window_titles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace demo {

namespace {

using e2e::Seconds;

const std::string kMainTitle = "Corvale Ver 2.0";
// The demo sounds last two to three seconds: the recording holds them all,
// from the first sound to the last.
constexpr Seconds kRecordFor(4.0);
// Into the recording, while everything plays, the picture is taken.
constexpr Seconds kPictureAfter(1.0);

std::vector<std::filesystem::path> WaveFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    // Subfolders are not searched, and the match is case-sensitive: "a.WAV" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".wav")
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the opening order the same on each
    // run.
    std::sort(files.begin(), files.end());
    // Callers may rely on a non-empty list: files.front() is used without a check.
    if (files.empty())
        throw std::runtime_error("no wave files in " + folder.string());
    return files;
}

// The program keeps its settings and desktop registration under the home
// folder: a run for show touches none of the user's.
e2e::Environment PrivateHome(const std::filesystem::path& home)
{
    return e2e::Environment()
        .Set("HOME", home.string())
        .Set("XDG_CONFIG_HOME", (home / ".config").string())
        .Set("XDG_DATA_HOME", (home / ".local/share").string())
        .Set("XDG_CACHE_HOME", (home / ".cache").string());
}

double PeakDb(const e2e::Recording& recording)
{
    // Held as int because the magnitude of -32768 does not fit in 16 bits. A peak of 16384 gives
    // 20 * log10(0.5), about -6.0 dB; all-zero samples give minus infinity.
    int peak = 0;
    for (std::int16_t sample : recording.samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak > 0 ? 20 * std::log10(peak / 32768.0) : -std::numeric_limits<double>::infinity();
}

} // namespace

HeadlessDemoResult RunHeadlessDemo(const std::filesystem::path& soundsFolder, const std::filesystem::path& outputFolder)
{
    const auto files = WaveFilesIn(soundsFolder);
    std::filesystem::create_directories(outputFolder);
    const auto logs = outputFolder / "logs";
    const testkit::TemporaryDirectory home("corvale-demo-home");

    const e2e::XServer display;
    const e2e::SoundServer sound("corvale_demo");
    const e2e::Environment environment = sound.ClientEnvironment().Merged(PrivateHome(home.Path()));
    e2e::ProgramProcess program(display, e2e::ProgramPath(), {files.front().string()}, environment, logs);
    e2e::WindowId main = program.WaitForWindow(e2e::ExactTitle(kMainTitle + " - " + files.front().filename().string()));
    for (std::size_t i = 1; i < files.size(); ++i) {
        e2e::OpenInRunningProgram(display, e2e::ProgramPath(), files[i], environment,
                                  logs / ("second-start-" + std::to_string(i)));
        // Waiting for this file's title before the next start keeps the files in order, and leaves
        // `main` as the window last matched.
        main = program.WaitForWindow(e2e::ExactTitle(kMainTitle + " - " + files[i].filename().string()));
    }

    HeadlessDemoResult result;
    result.mix = outputFolder / "mix.wav";
    result.screenshot = outputFolder / "corvale.png";
    // Recording starts before the keys are sent, so the first sound is not missed.
    e2e::Recorder recorder(sound, result.mix);
    const e2e::Input input(display);
    input.Focus(main);
    input.Key("alt+s");
    input.Key("p");
    std::this_thread::sleep_for(kPictureAfter);
    e2e::CaptureScreen(display).Crop(e2e::GetWindowGeometry(display, main)).SavePng(result.screenshot);
    // The sleeps add up to 4 s (1 + 3); the time taken by the capture comes on top.
    std::this_thread::sleep_for(kRecordFor - kPictureAfter);
    const e2e::Recording mix = recorder.Stop();
    program.Stop();

    const auto stretches = e2e::SoundStretches(mix);
    result.recordedSeconds = mix.Duration();
    result.soundingSeconds = e2e::SoundingSeconds(stretches);
    result.levelDb = -std::numeric_limits<double>::infinity();
    // A silent mix is no error here: the level stays minus infinity, and the caller judges by
    // soundingSeconds.
    if (!stretches.empty()) {
        // One slice from first sound to last, so pauses between stretches count towards the level.
        const e2e::Recording heard = mix.Slice(stretches.front().start, stretches.back().end);
        result.levelDb = testkit::TotalRmsDb(e2e::StereoSignalOf(heard));
    }
    result.peakDb = PeakDb(mix);
    return result;
}

} // namespace demo
