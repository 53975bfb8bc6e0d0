// The level of each channel of a 16-bit stereo mix, in dB of full scale: to
// check that what was timed really played, and that the layer and its
// baseline played the same.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct ChannelLevels {
    double leftDb = 0.0;
    double rightDb = 0.0;
};

ChannelLevels LevelsOf(const std::vector<std::int16_t>& interleaved);

} // namespace bench
