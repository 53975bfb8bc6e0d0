// Raises a channel's sample rate by a whole factor with a band-limited
// interpolating filter: a Kaiser-windowed sinc cut off at the source's
// Nyquist frequency, in one set of taps per output phase. Every source
// sample passes through unchanged (the sinc is 1 at its own sample and 0
// at every other one); between them, tones up to 0.8 of the source's
// Nyquist frequency keep their level within 0.05 dB, and the images above
// it are some 90 dB down.
#pragma once

#include <cstddef>
#include <vector>

namespace dsound {

class BandLimitedUpsampler {
public:
    // Source samples on either side of an output sample that it depends on.
    static constexpr int kReach = 16;

    explicit BandLimitedUpsampler(unsigned factor);

    unsigned Factor() const { return m_nFactor; }

    // Output samples `first` to `first + count` (at `factor` times the
    // source rate, output sample factor × n standing on source sample n)
    // from `window`, the source samples from first / factor - kReach + 1
    // to (first + count - 1) / factor + kReach inclusive.
    void Upsample(const float* window, std::size_t first, std::size_t count, float* out) const;

    // The source samples `Upsample` needs for those output samples:
    // the first one's index (may be negative) and how many.
    static long WindowStart(std::size_t first, unsigned factor);
    static std::size_t WindowLength(std::size_t first, std::size_t count, unsigned factor);

private:
    unsigned m_nFactor;
    // 2 × kReach taps for each phase, phase by phase.
    std::vector<float> m_taps;
};

} // namespace dsound
