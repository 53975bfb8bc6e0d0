/*
 * Returns paths that are fixed at compile time by preprocessor macros.
 */
#include "testkit/harness/build_outputs.h"

namespace e2e {

std::filesystem::path ProgramPath()
{
    return CORVALE_PROGRAM_PATH;
}

std::filesystem::path DemoSoundsDirectory()
{
    return CORVALE_DEMO_SOUNDS_PATH;
}

} // namespace e2e
