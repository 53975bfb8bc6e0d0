// Corvale shown where there is no desktop to show it on (a server, a CI
// box): the program run in a private X server and a private sound server
// with a null sink, the demo sounds opened in it and played together with
// Sound > Play All, a few seconds of the mix recorded and a picture of the
// main window taken. Everything it starts is stopped before it returns.
#pragma once

#include <filesystem>

namespace demo {

struct HeadlessDemoResult {
    std::filesystem::path mix;        // the recording, a wave file
    std::filesystem::path screenshot; // the main window, PNG
    double recordedSeconds = 0;
    double soundingSeconds = 0; // how long sound was heard in it
    double levelDb = 0;         // RMS of both channels while sound was heard, dB to a full-scale sine
    double peakDb = 0;
};

// Plays the wave files of `soundsFolder` (in name order) and writes
// mix.wav and corvale.png into `outputFolder`, the programs' logs into its
// "logs" folder. Throws, saying what failed, if the run does not come off.
HeadlessDemoResult RunHeadlessDemo(const std::filesystem::path& soundsFolder,
                                   const std::filesystem::path& outputFolder);

} // namespace demo
