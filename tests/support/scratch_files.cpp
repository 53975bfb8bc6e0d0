/*
 * Builds paths in the scratch folder and writes test files there; both writers go through
 * ScratchPath, so their files land where it points.
 */
#include "tests/support/scratch_files.h"

#include "testkit/sound/wavefile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::string ScratchPath(const std::string& name)
{
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    return (std::filesystem::path(scratch ? scratch : ::testing::TempDir()) / name).string();
}

std::string WriteScratchTone(const std::string& name, double frequency, double seconds)
{
    const std::string path = ScratchPath(name);
    // The empty braces take the default format, whose rate must agree with the 44100 given here or
    // the tone plays at another pitch.
    testkit::WriteWave(path, {}, testkit::SineSamples16(frequency, seconds, 44100));
    return path;
}

std::string WriteScratchFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = ScratchPath(name);
    testkit::WriteFile(path, bytes);
    return path;
}

} // namespace testsupport
