// What OpenAL Soft makes of its configuration for the default output: the
// mixing rate, the update period and its own latency estimate, read from a
// device opened and set up the way the program's sound layer sets up its
// own (HRTF off).
#pragma once

namespace bench {

struct EngineSettings {
    int frequency = 0;
    int periodFrames = 0;
    double latencySeconds = -1.0; // negative when the engine cannot tell
};

// Throws when no default output can be opened.
EngineSettings ReadEngineSettings();

} // namespace bench
