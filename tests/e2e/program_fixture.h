// The base of an end-to-end test of the program: a private X server and
// sound server for each test, the program started against both, input and
// recording at hand, and everything kept in the test's artifact folder
// (program logs, recordings, and a screenshot taken as the test ends,
// passed or failed).
//
//   using PlayTest = e2e::ProgramTest;
//   TEST_F(PlayTest, PlaysTheFileItWasGiven)
//   {
//       auto& program = StartProgram({tone.string()});
//       const auto window = program.WaitForWindow("^Some Title$");
//       const auto recorder = StartRecording();
//       m_input.Focus(window);
//       m_input.Click(GetWindowGeometry(m_display, window).ToScreen({40, 60}));
//       const auto heard = recorder->Stop();
//       EXPECT_NEAR(e2e::DominantFrequency(heard.Slice(1.0, 2.0), 0), 440, 2);
//   }
#pragma once

#include "testkit/harness/environment.h"
#include "tests/e2e/artifacts.h"

#include <gtest/gtest.h>

#include <memory>

namespace e2e {

class ProgramTest : public ::testing::Test {
protected:
    // The private X server's screen size.
    explicit ProgramTest(int screenWidth = 1280, int screenHeight = 1024) : m_display(screenWidth, screenHeight) {}
    void TearDown() override;

    // Starts the built program with `args`, reaching the sound server, with
    // m_programEnvironment on top.
    ProgramProcess& StartProgram(const std::vector<std::string>& args = {});
    // Starts it where no sound server can be reached.
    ProgramProcess& StartProgramWithoutSound(const std::vector<std::string>& args = {});
    // Starts any program the same way, with `environment` on top.
    ProgramProcess& Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const Environment& environment);
    // Records the sink into <artifacts>/`name`.
    std::unique_ptr<Recorder> StartRecording(const std::string& name = "recording.wav");

    std::filesystem::path m_artifacts = ArtifactDirectory();
    XServer m_display;
    SoundServer m_sound;
    Input m_input{m_display};
    Environment m_programEnvironment;
    std::unique_ptr<ProgramProcess> m_program;
};

} // namespace e2e
