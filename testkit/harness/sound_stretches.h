// When a recording holds sound: the stretches of time in which it is heard,
// so that a test can tell how long something played (and so whether it
// stopped, went on or picked up where it had stopped) from the recording
// alone, whatever the delay between an action and its sound.
#pragma once

#include "testkit/harness/wave_recording.h"

#include <vector>

namespace e2e {

struct SoundStretch {
    double start = 0; // seconds from the start of the recording
    double end = 0;

    double Length() const { return end - start; }
};

// The stretches in which the level of all channels together, taken over
// 20 ms windows, reaches `threshold` (relative to full scale). Gaps shorter
// than `bridge` seconds are bridged.
std::vector<SoundStretch> SoundStretches(const Recording& recording, double threshold = 0.01, double bridge = 0.1);

// Seconds of sound in all: the stretches' lengths added up.
double SoundingSeconds(const std::vector<SoundStretch>& stretches);

} // namespace e2e
