// What the controls benchmark checks while it times: how loud the offline
// device's mix is, and how long until the program has done what a control
// asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

// What the offline device renders at a time to listen: 0.1 s at 48 kHz.
constexpr std::size_t kListenFrames = 4800;

// The level of interleaved 16-bit samples, in dB of full scale.
double LevelDb(const std::vector<std::int16_t>& samples);

// Handles events until `done` holds; the seconds since `since` (a
// WallSeconds time) when it did. Throws after a second.
double TimeUntil(double since, const std::function<bool()>& done);

} // namespace bench
