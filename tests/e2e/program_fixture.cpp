/*
 * Starts programs against the fixture's private servers and, as a test ends, pictures the screen
 * before letting the program go. The fixture owns one program at a time, whichever function
 * started it.
 */
#include "tests/e2e/program_fixture.h"

#include <iostream>

namespace e2e {

void ProgramTest::TearDown()
{
    // A failed screenshot is only reported, so the program is still released below.
    try {
        Screenshot(m_display, m_artifacts / "screen.png");
    } catch (const std::exception& error) {
        std::cerr << "no screenshot: " << error.what() << '\n';
    }
    std::cerr << "artifacts: " << m_artifacts.string() << '\n';
    m_program.reset();
}

ProgramProcess& ProgramTest::StartProgram(const std::vector<std::string>& args)
{
    return Start(ProgramPath(), args, m_sound.ClientEnvironment().Merged(m_programEnvironment));
}

ProgramProcess& ProgramTest::StartProgramWithoutSound(const std::vector<std::string>& args)
{
    return Start(ProgramPath(), args, NoSoundServerEnvironment());
}

ProgramProcess& ProgramTest::Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                   const Environment& environment)
{
    // Assigning destroys the previous ProgramProcess, so a reference returned by an earlier start
    // dangles after this.
    m_program = std::make_unique<ProgramProcess>(m_display, program, args, environment, m_artifacts);
    return *m_program;
}

std::unique_ptr<Recorder> ProgramTest::StartRecording(const std::string& name)
{
    return std::make_unique<Recorder>(m_sound, m_artifacts / name);
}

} // namespace e2e
