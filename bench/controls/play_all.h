// The Play All half of the controls benchmark: as many document windows as
// asked, each on a tone file of its own, Play All (and Stop All) from the
// main frame timed until every sound plays (or none), in rounds against
// Play called on the same sound buffers directly; then one more Play All
// heard through the offline device.
#pragma once

#include "bench/support/in_process_program.h"
#include "bench/support/private_home.h"

#include <vector>

namespace bench {

struct PlayAllFigures {
    int windows = 0;
    std::vector<double> playAll;
    std::vector<double> directPlay;
    std::vector<double> stopAll;
    int playing = 0;
    double levelDb = 0.0;
};

// Opens tone files in `home` until `windows` windows are open, and measures.
PlayAllFigures MeasurePlayAll(InProcessProgram& program, const PrivateHome& home, int windows, int rounds);

} // namespace bench
