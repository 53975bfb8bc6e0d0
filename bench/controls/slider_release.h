// The slider half of the controls benchmark: one document's form, its
// volume and position X sliders dragged and released by the mouse, each
// release timed until the sound buffer holds the slider's value, in rounds
// against the bare device call; then one more release heard through the
// offline device.
#pragma once

#include "bench/support/in_process_program.h"

#include <filesystem>
#include <vector>

namespace bench {

struct SliderFigures {
    std::vector<double> releaseToVolume;
    std::vector<double> deviceSetVolume;
    std::vector<double> releaseToPosition;
    std::vector<double> deviceSetPosition;
    double expectedDropDb = 0.0;
    double heardDropDb = 0.0;
};

// Opens `tone` (a mono tone file) and measures; the window is closed again.
SliderFigures MeasureSliders(InProcessProgram& program, const std::filesystem::path& tone, int rounds);

} // namespace bench
