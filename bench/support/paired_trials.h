// Measuring a job against its baseline on a shared, noisy machine: all the
// jobs run in every round, each round starting with the next job in turn,
// and a ratio is the median over the rounds of that round's own ratio, so
// that a slow spell of the machine weighs on both sides of each ratio alike.
#pragma once

#include <functional>
#include <vector>

namespace bench {

double Median(std::vector<double> values);

// Median over the rounds of measured[i] / baseline[i].
double MedianRatio(const std::vector<double>& measured, const std::vector<double>& baseline);

// Runs `rounds` rounds of every job; each job returns its own cost (seconds,
// bytes, whatever the figure is in). Gives each job's costs, round by round.
std::vector<std::vector<double>> RunRounds(int rounds, const std::vector<std::function<double()>>& jobs);

} // namespace bench
