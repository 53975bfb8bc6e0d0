/*
 * Computes mean power in dB and waits for a condition while handling Qt events on the calling
 * thread.
 */
#include "bench/controls/control_checks.h"

#include "bench/support/clocks.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bench {

namespace {

constexpr double kSettleTimeout = 1.0;

} // namespace

double LevelDb(const std::vector<std::int16_t>& samples)
{
    double sum = 0.0;
    for (const std::int16_t sample : samples)
        sum += (sample / 32768.0) * (sample / 32768.0);
    // The floor turns silence into -300 dB instead of minus infinity; samples all at 16384 give
    // 0.25, about -6 dB.
    return 10.0 * std::log10(std::max(sum / static_cast<double>(samples.size()), 1e-30));
}

double TimeUntil(double since, const std::function<bool()>& done)
{
    while (!done()) {
        if (WallSeconds() - since > kSettleTimeout)
            throw std::runtime_error("the control never reached the sound buffer");
        QCoreApplication::processEvents();
    }
    return WallSeconds() - since;
}

} // namespace bench
