// What the mixing benchmark plays: N looping mono sounds, each at its own
// place around the listener and moving (so Doppler changes every pitch),
// the same for the program's sound layer and for the raw OpenAL baseline.
#pragma once

#include "dsound/dsound.h"

#include <cstdint>
#include <vector>

namespace bench {

constexpr std::uint32_t kVoiceRate = 44100;

struct SceneVoice {
    std::vector<std::uint8_t> samples; // mono 16-bit at `rate`
    std::uint32_t rate = kVoiceRate;
    D3DVECTOR position{};
    D3DVECTOR velocity{};
};

// `count` voices: one second each of a tone of its own frequency, placed and
// moving within the form's slider range (±3 units, ±3 units/s), never at the
// listener's own place and never at rest. The same count gives the same
// scene; `rate` is the voices' sample rate.
std::vector<SceneVoice> MakeScene(int count, std::uint32_t rate = kVoiceRate);

} // namespace bench
