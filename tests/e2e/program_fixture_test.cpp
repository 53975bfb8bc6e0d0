/*
 * Checks the fixture itself, with a shell command in the program's place.
 */
#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

using ProgramFixtureTest = ProgramTest;

TEST_F(ProgramFixtureTest, AStartedProgramReachesBothServersAndLogsBesideTheTest)
{
    auto& program = Start("/bin/sh", {"-c", "pactl info >/dev/null && xdpyinfo >/dev/null && echo reached both"},
                          m_sound.ClientEnvironment());
    // The && chain passes on the first failure's exit code, so 0 needs both servers to have
    // answered.
    ASSERT_EQ(program.WaitForExit(Seconds(20)), 0) << program.Stderr();
    EXPECT_EQ(program.Stdout(), "reached both\n");
    EXPECT_TRUE(std::filesystem::exists(m_artifacts / "sh.stdout.log"));
}

} // namespace
} // namespace e2e
