// One way of mixing a scene offline into 16-bit stereo at 48 kHz: through
// the program's sound layer, or straight through OpenAL Soft.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

constexpr std::uint32_t kMixRate = 48000;

class OfflineMixer {
public:
    virtual ~OfflineMixer() = default;
    // Mixes the next `frames` frames (left, right interleaved) into `out`.
    virtual void Render(std::int16_t* out, std::size_t frames) = 0;
    // Engine sources playing.
    virtual int Sources() const = 0;
};

} // namespace bench
