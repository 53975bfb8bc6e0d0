// The headless demo: corvale_headless_demo [OUTPUT_FOLDER]. Plays the demo
// sounds the build wrote in a private X server and sound server, and
// writes the recording of the mix and a screenshot into OUTPUT_FOLDER (the
// build's demo folder if none is given). Exits 0 once both are written and
// the mix was heard.
#include "testkit/harness/build_outputs.h"
#include "tools/headless_demo/headless_demo.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: corvale_headless_demo [OUTPUT_FOLDER]\n";
        return 64;
    }
    const std::filesystem::path sounds = e2e::DemoSoundsDirectory();
    const std::filesystem::path output = argc == 2 ? std::filesystem::path(argv[1]) : sounds.parent_path();
    try {
        std::cout << "Starting a private X server and sound server, opening the demo sounds in Corvale "
                     "and pressing Sound > Play All ..."
                  << std::endl;
        const demo::HeadlessDemoResult result = demo::RunHeadlessDemo(sounds, output);
        // The level is both channels' power together: a full-scale sine in
        // both reads 0 dBFS (sox's RMS level, the channels' mean power
        // referred to a full-scale square wave, reads 3 dB lower).
        std::printf("Mix:        %s (%.1f s recorded, sound for %.1f s at %.1f dBFS RMS, where a full-scale sine "
                    "in both channels is 0 dBFS; peak %.1f dBFS)\n",
                    result.mix.c_str(), result.recordedSeconds, result.soundingSeconds, result.levelDb, result.peakDb);
        std::printf("Screenshot: %s\n", result.screenshot.c_str());
        std::printf("Corvale plays integer PCM (8 to 32 bits), float, mu-law and A-law wave files as any tool "
                    "writes them, mono, stereo or surround (mixed down to stereo); compressed ones are refused.\n");
        if (result.soundingSeconds <= 0) {
            std::cerr << "corvale_headless_demo: the mix is silent\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "corvale_headless_demo: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
