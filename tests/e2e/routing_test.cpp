// Corvale's stream in the sound server, as a mixer shows and moves it: under
// the program's name, movable to another output while it plays, and gone
// without a word from the sound layer when the program exits.
#include "res/resource.h"
#include "testkit/harness/text_file.h"
#include "tests/e2e/program/corvale_test.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace e2e {
namespace {

using RoutingTest = CorvaleTest;

constexpr double kToneHz = 660;
const std::string kSecondSink = "corvale_second";

// The index of the one stream playing into the server, and its properties
// as `pactl list sink-inputs` prints them.
struct Stream {
    std::string index;
    std::string description;
};

Stream OnlyStream(const SoundServer& server)
{
    const std::string listed = RunChecked({"pactl", "list", "sink-inputs"}, server.ClientEnvironment());
    const std::string index = FieldAfter(listed, "Sink Input #");
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("no stream in the sound server: " + listed);
    return {index, listed};
}

TEST_F(RoutingTest, TheMixerMovesThePlayingStreamToAnotherOutputUnderTheProgramsName)
{
    RunChecked({"pactl", "load-module", "module-null-sink", "sink_name=" + kSecondSink,
                "rate=" + std::to_string(SoundServer::kSampleRate), "channels=2", "format=s16le"},
               m_sound.ClientEnvironment());
    StartWith({WriteTone("tone.wav", kToneHz, 30.0)});
    LocateForm();
    ClickControl(IDC_LOOP);
    ClickControl(IDC_PLAY);
    Wait(kFirstSoundDelay);

    const Stream before = OnlyStream(m_sound);
    EXPECT_NE(before.description.find("application.name = \"Corvale\""), std::string::npos) << before.description;
    const auto first = StartRecording("first.wav");
    const auto second = std::make_unique<Recorder>(m_sound, m_artifacts / "second.wav", kSecondSink + ".monitor");
    // The mixer moves a stream the server has linked and plays: PipeWire's
    // session manager links a new stream in its own time, and would link it
    // to the default output after a move that came first.
    ASSERT_TRUE(HeardAt(*first, Sounding)) << "the tone never reached the first output";
    Wait(Seconds(1));
    const double movedAt = first->Elapsed();
    RunChecked({"pactl", "move-sink-input", before.index, kSecondSink}, m_sound.ClientEnvironment());
    // The server moves the stream in its own time: the tone is heard on the
    // second output, and then what the first one still had drains away.
    const std::optional<double> onSecondFrom = HeardAt(*second, Sounding);
    const std::optional<double> offFirstFrom = HeardAt(*first, Silent);
    ASSERT_TRUE(onSecondFrom && offFirstFrom) << "the tone did not move";
    Wait(Seconds(1.5));
    const Recording onFirst = first->Stop();
    const Recording onSecond = second->Stop();

    const Recording firstBefore = onFirst.Slice(movedAt - 0.8, movedAt - 0.1);
    EXPECT_NEAR(DominantFrequency(firstBefore, 0), kToneHz, 1.0);
    const Recording firstAfter = onFirst.Slice(*offFirstFrom, *offFirstFrom + 1.0);
    EXPECT_LT(RmsDb(firstAfter, 0), -70.0);
    EXPECT_LT(RmsDb(firstAfter, 1), -70.0);
    const Recording secondAfter = onSecond.Slice(*onSecondFrom, *onSecondFrom + 1.0);
    EXPECT_NEAR(DominantFrequency(secondAfter, 0), kToneHz, 1.0);
    EXPECT_NEAR(SteadyLevelDb(secondAfter, 0), SteadyLevelDb(firstBefore, 0), 0.5);

    const Stream after = OnlyStream(m_sound);
    EXPECT_EQ(after.index, before.index);
    EXPECT_NE(after.description.find("application.name = \"Corvale\""), std::string::npos) << after.description;

    MenuCommand({"alt+f", "x"});
    ASSERT_EQ(m_program->WaitForExit(Seconds(20)), 0) << m_program->Stderr();
    EXPECT_EQ(m_program->Stderr().find("AL lib"), std::string::npos) << m_program->Stderr();
}

} // namespace
} // namespace e2e
