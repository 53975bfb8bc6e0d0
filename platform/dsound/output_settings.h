// How the layer opens the system's default output, from OpenAL Soft's
// settings. Where the sound server comes first (the layer's default), the
// layer plays through a stream of its own (pulse_output.h) and honours the
// settings OpenAL Soft's PulseAudio output would: the rate, the period
// size and count, the mixing thread's real-time priority, and whether
// mixers may move the stream. Where the user configured the output in a
// way only OpenAL Soft knows (another backend first, a channel layout or
// sample type, the PulseAudio output's other options), OpenAL Soft opens
// the output itself, as it was told.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dsound {

struct OutputSettings {
    // Play through the layer's own stream; false: OpenAL Soft's output.
    bool ownStream = true;
    // Frames per second asked for; none for the sink's own.
    std::optional<unsigned> rate;
    unsigned periodFrames = 256;
    unsigned periods = 4;
    // The user set the period size or count: the stream keeps them.
    bool periodsChosen = false;
    bool allowMoves = true;
    // SCHED_RR priority of the thread that mixes, where the system grants
    // it; 0 for the normal policy. The layer's own stream asks for the
    // lowest real-time priority unless the user set rt-prio: its one thread
    // both serves the server and mixes, and with the server's own threads
    // real-time, as desktops run them, a loaded machine then plays on
    // without gaps.
    int realTimePriority = 1;
};

// The settings `configurations` (configuration texts in OpenAL Soft's
// order; none when some file's keys are unknown) make over the layer's
// defaults, with ALSOFT_DRIVERS holding `driversVariable` (null: unset).
OutputSettings OutputSettingsFrom(const std::optional<std::vector<std::string>>& configurations,
                                  const char* driversVariable);

// This process's settings.
const OutputSettings& ProcessOutputSettings();

} // namespace dsound
