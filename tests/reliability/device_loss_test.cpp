// The sound server dies while the program plays: the program neither hangs
// nor crashes, a termination signal then ends it at once without a box per
// document on the way out, its form and menus keep answering, and from then on each
// Play or Stop reports the device's failure. The device layer answers every
// call with DSERR_NODRIVER once its output is gone, and the sound buffer
// asks for the status first, so the message is "Error - DS - GetStatus"
// ("Error - DS - Play" if the loss falls between the two calls). The
// program does not reopen the device when a server comes back: it opens
// its device once per run.
#include "testkit/harness/sound_stretches.h"
#include "tests/e2e/program/corvale_test.h"
#include "tests/e2e/program/message_box_check.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>

namespace e2e {
namespace {

constexpr const char* kGetStatusFailed = "Error - DS - GetStatus";
constexpr const char* kPlayFailed = "Error - DS - Play";
constexpr const char* kCreateBufferFailed = "Error - DS - CreateSoundBuffer";
// How long the program may take to notice the loss, and how long one
// click waits for its box.
constexpr int kPlayAttempts = 30;
constexpr Seconds kBoxWait(1.0);

// The process whose command line names `socket`: the server listening on it.
std::optional<pid_t> ServerListeningOn(const std::string& socket)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        const std::string arguments{std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>()};
        if (arguments.rfind("pulseaudio", 0) == 0 && arguments.find("socket=" + socket) != std::string::npos)
            return static_cast<pid_t>(std::stol(name));
    }
    return std::nullopt;
}

class DeviceLossTest : public CorvaleTest {
protected:
    // Kills the private sound server outright, as a crash would.
    void KillSoundServer()
    {
        std::string socket;
        for (const std::string& entry : m_sound.ClientEnvironment().Apply())
            if (entry.rfind("PULSE_SERVER=unix:", 0) == 0)
                socket = entry.substr(std::string("PULSE_SERVER=unix:").size());
        const std::optional<pid_t> server = ServerListeningOn(socket);
        ASSERT_TRUE(server) << "no sound server found on " << socket;
        ASSERT_EQ(kill(*server, SIGKILL), 0);
    }

    // The program's message box, if one shows within `wait`.
    std::optional<WindowId> MessageBoxWithin(Seconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        do {
            const std::vector<WindowId> boxes = FindWindows(m_display, ExactTitle("Corvale"));
            if (!boxes.empty())
                return boxes.back();
            Wait(Seconds(0.05));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // Whether `box` says `text`; answers it with OK either way.
    ::testing::AssertionResult Says(WindowId box, const std::string& text)
    {
        m_input.Focus(box);
        const ::testing::AssertionResult result = IsMessageBox(m_display, box, "Corvale", text, m_artifacts);
        m_input.Key("Return");
        return result;
    }

    // Plays again until the program has noticed the loss (a sound still
    // playing answers Play quietly until then): the box it shows, focused.
    void PlayUntilTheLossIsReported(std::optional<WindowId>& box)
    {
        for (int attempt = 0; attempt < kPlayAttempts && !box; ++attempt) {
            ASSERT_TRUE(m_program->Running()) << "the program ended after the loss:\n" << m_program->Stderr();
            ClickControl(IDC_PLAY);
            box = MessageBoxWithin(kBoxWait);
        }
        ASSERT_TRUE(box) << "no Play reported the lost device";
        m_input.Focus(*box);
    }

    void ExpectMessageAfterClicking(int control, const std::string& text)
    {
        ClickControl(control);
        const std::optional<WindowId> box = MessageBoxWithin(Seconds(10));
        ASSERT_TRUE(box) << "no message after clicking control " << control;
        EXPECT_TRUE(Says(*box, text));
    }
};

TEST_F(DeviceLossTest, TheProgramKeepsAnsweringAndReportsTheLostDevice)
{
    const auto playing = WriteTone("playing.wav", 440, 60);
    const auto later = WriteTone("opened-later.wav", 660, 5);
    StartWith({playing});
    LocateForm();
    {
        const auto recorder = StartRecording("before-loss.wav");
        ClickControl(IDC_PLAY);
        Wait(kFirstSoundDelay + Seconds(0.5));
        ASSERT_FALSE(SoundStretches(recorder->Stop()).empty()) << "nothing played before the loss";
    }

    KillSoundServer();

    std::optional<WindowId> box;
    ASSERT_NO_FATAL_FAILURE(PlayUntilTheLossIsReported(box));
    const bool reported = IsMessageBox(m_display, *box, "Corvale", kGetStatusFailed, m_artifacts) ||
                          IsMessageBox(m_display, *box, "Corvale", kPlayFailed, m_artifacts);
    EXPECT_TRUE(reported) << "the box after Play is neither \"" << kGetStatusFailed << "\" nor \"" << kPlayFailed
                          << "\"";
    m_input.Key("Return");

    // The form, the menus and the Open dialog all still answer.
    ExpectMessageAfterClicking(IDC_STOP, kGetStatusFailed);
    ExpectMessageAfterClicking(IDC_PLAY, kGetStatusFailed);
    OpenThroughMenu(later);
    const std::optional<WindowId> refused = MessageBoxWithin(Seconds(10));
    ASSERT_TRUE(refused) << "opening a file on the lost device showed no message";
    EXPECT_TRUE(Says(*refused, kCreateBufferFailed));
    WaitForMainWindow(later.filename().string());

    // Exit still ends the program; the playing document's sound reports
    // the device once more as it closes.
    MenuCommand({"alt+f", "x"});
    std::optional<int> exitCode;
    for (int round = 0; round < 4 && !exitCode; ++round) {
        if (const std::optional<WindowId> closing = MessageBoxWithin(Seconds(5))) {
            EXPECT_TRUE(Says(*closing, kGetStatusFailed));
        }
        exitCode = m_program->WaitForExit(Seconds(1));
    }
    EXPECT_EQ(exitCode, 0) << "the program did not end after Exit";
}

TEST_F(DeviceLossTest, ATerminationSignalAfterTheLossEndsTheProgramWithoutABox)
{
    const auto first = WriteTone("first.wav", 440, 60);
    const auto second = WriteTone("second.wav", 550, 60);
    const auto third = WriteTone("third.wav", 660, 60);
    StartWith({first, second, third});
    PlayAll();
    Wait(kFirstSoundDelay);
    KillSoundServer();
    // Time for the device layer to notice: each document's sound then
    // fails its status as it closes.
    Wait(Seconds(3));

    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(m_program->Pid(), SIGTERM), 0);
    const std::optional<int> exitCode = m_program->WaitForExit(Seconds(10));
    const Seconds took = std::chrono::steady_clock::now() - signalled;
    EXPECT_EQ(exitCode, 0) << "the program did not end on SIGTERM";
    EXPECT_FALSE(MessageBoxWithin(Seconds(0))) << "a box is up on the way out";
    RecordProperty("end_ms_after_device_loss", std::to_string(static_cast<int>(took.count() * 1000)));
    std::printf("after the sound server went: ended %.0f ms after SIGTERM\n", took.count() * 1000);
}

} // namespace
} // namespace e2e
