// Corvale's stream in the sound server, as a mixer shows and moves it: under
// the program's name, movable to another output while it plays, and gone
// without a word from the sound layer when the program exits.
#include "corvale_test.h"
#include "res/resource.h"
#include "sound_stretches.h"

#include <chrono>
#include <regex>
#include <stdexcept>
#include <thread>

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
    std::smatch found;
    if (!std::regex_search(listed, found, std::regex("Sink Input #([0-9]+)")))
        throw std::runtime_error("no stream in the sound server: " + listed);
    return {found[1], listed};
}

// Waits until the program's stream flows (the sound layer corks it while
// nothing plays).
void WaitUntilFlowing(const SoundServer& server)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (OnlyStream(server).description.find("Corked: no") == std::string::npos) {
        if (std::chrono::steady_clock::now() > giveUp)
            throw std::runtime_error("the stream never started flowing");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST_F(RoutingTest, TheMixerMovesThePlayingStreamToAnotherOutputUnderTheProgramsName)
{
    RunChecked({"pactl", "load-module", "module-null-sink", "sink_name=" + kSecondSink,
                "rate=" + std::to_string(SoundServer::kSampleRate), "channels=2", "format=s16le"},
               m_sound.ClientEnvironment());
    StartWith({WriteTone("tone.wav", kToneHz, 30.0)});
    LocateForm();
    const auto first = StartRecording("first.wav");
    const auto second = std::make_unique<Recorder>(m_sound, m_artifacts / "second.wav", kSecondSink + ".monitor");
    ClickControl(IDC_LOOP);
    ClickControl(IDC_PLAY);
    WaitUntilFlowing(m_sound);
    Wait(Seconds(1.5));

    const Stream before = OnlyStream(m_sound);
    EXPECT_NE(before.description.find("application.name = \"corvale\""), std::string::npos) << before.description;
    RunChecked({"pactl", "move-sink-input", before.index, kSecondSink}, m_sound.ClientEnvironment());
    // Long enough for both recordings to catch up on a loaded machine.
    Wait(Seconds(4.0));
    const Recording onFirst = first->Stop();
    const Recording onSecond = second->Stop();

    // The first output heard the tone until the move, and nothing after;
    // the second heard it from the move on, at the same level.
    const auto heardFirst = SoundStretches(onFirst);
    const auto heardSecond = SoundStretches(onSecond);
    ASSERT_EQ(heardFirst.size(), 1u) << onFirst.Duration();
    ASSERT_EQ(heardSecond.size(), 1u) << onSecond.Duration() << " first " << heardFirst[0].start << "-"
                                      << heardFirst[0].end << " of " << onFirst.Duration();
    EXPECT_GT(heardFirst[0].Length(), 1.0);
    EXPECT_LT(heardFirst[0].end, onFirst.Duration() - 1.0) << "the first output went on playing";
    EXPECT_GT(heardSecond[0].Length(), 1.0);
    EXPECT_GT(heardSecond[0].end, onSecond.Duration() - 0.1) << "the second output stopped playing";
    const Recording firstPart = onFirst.Slice(heardFirst[0].start + 0.1, heardFirst[0].end - 0.1);
    const Recording secondPart = onSecond.Slice(heardSecond[0].start + 0.1, heardSecond[0].end - 0.1);
    EXPECT_NEAR(DominantFrequency(firstPart, 0), kToneHz, 1.0);
    EXPECT_NEAR(DominantFrequency(secondPart, 0), kToneHz, 1.0);
    EXPECT_NEAR(RmsDb(secondPart, 0), RmsDb(firstPart, 0), 0.5);

    const Stream after = OnlyStream(m_sound);
    EXPECT_EQ(after.index, before.index);
    EXPECT_NE(after.description.find("application.name = \"corvale\""), std::string::npos) << after.description;

    MenuCommand({"alt+f", "x"});
    ASSERT_EQ(m_program->WaitForExit(Seconds(20)), 0) << m_program->Stderr();
    EXPECT_EQ(m_program->Stderr().find("AL lib"), std::string::npos) << m_program->Stderr();
}

} // namespace
} // namespace e2e
