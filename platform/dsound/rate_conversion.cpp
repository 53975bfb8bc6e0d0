/*
 * Picks how a buffer gets near the output's rate from its rate and size alone.
 */
#include "rate_conversion.h"

namespace dsound {

RateConversion ChooseRateConversion(const SampleLayout& layout, DWORD outputRate, bool userChoseResampler)
{
    if (userChoseResampler || std::int64_t{layout.sampleRate} * 2 > outputRate)
        return {};
    // Rounds up: 22050 Hz for a 48000 Hz output gives 3, hence 66150 Hz.
    const unsigned factor = (outputRate + layout.sampleRate - 1) / layout.sampleRate;
    const std::int64_t engineBytes = std::int64_t{layout.frames} * factor * layout.channels * sizeof(float);
    if (engineBytes > kMaxUpsampledBytes)
        return {.upsampling = 1, .engineSinc = true};
    return {.upsampling = factor};
}

} // namespace dsound
