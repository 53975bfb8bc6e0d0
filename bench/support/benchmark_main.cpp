/*
 * Builds the Options inside the same try block as the measurement, so a setting that makes the
 * constructor throw is reported like a failed run.
 */
#include "bench/support/benchmark_main.h"

#include <exception>
#include <iostream>

int bench::BenchmarkMain(std::string_view name, int argc, char** argv,
                         const std::function<int(const Options&)>& measure)
{
    try {
        return measure(Options(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << name << " benchmark failed: " << error.what() << '\n';
        return 1;
    }
}
