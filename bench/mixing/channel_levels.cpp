/*
 * Averages the squared samples of each channel and gives the mean as decibels, where a steady half
 * of full scale comes to about -6.02 dB.
 */
#include "bench/mixing/channel_levels.h"

#include <cmath>
#include <limits>

namespace bench {

namespace {

double Db(double sumOfSquares, std::size_t count)
{
    // The logarithm has no finite value for silence or an empty mix, so both give minus infinity,
    // which callers can test for.
    if (count == 0 || sumOfSquares <= 0.0)
        return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(sumOfSquares / static_cast<double>(count));
}

} // namespace

ChannelLevels LevelsOf(const std::vector<std::int16_t>& interleaved)
{
    double left = 0.0;
    double right = 0.0;
    for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        const double l = interleaved[i] / 32768.0;
        const double r = interleaved[i + 1] / 32768.0;
        left += l * l;
        right += r * r;
    }
    const std::size_t frames = interleaved.size() / 2;
    return {Db(left, frames), Db(right, frames)};
}

} // namespace bench
