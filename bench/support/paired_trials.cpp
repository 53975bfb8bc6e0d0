#include "bench/support/paired_trials.h"

#include <algorithm>
#include <stdexcept>

namespace bench {

double Median(std::vector<double> values)
{
    if (values.empty())
        throw std::invalid_argument("median of nothing");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double MedianRatio(const std::vector<double>& measured, const std::vector<double>& baseline)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < measured.size() && i < baseline.size(); ++i)
        ratios.push_back(measured[i] / baseline[i]);
    return Median(ratios);
}

std::vector<std::vector<double>> RunRounds(int rounds, const std::vector<std::function<double()>>& jobs)
{
    std::vector<std::vector<double>> costs(jobs.size());
    // Rotating the first job keeps any one job from always running on a warm
    // cache, or always right after another's allocations.
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < jobs.size(); ++k) {
            const std::size_t job = (k + static_cast<std::size_t>(round)) % jobs.size();
            costs[job].push_back(jobs[job]());
        }
    return costs;
}

} // namespace bench
