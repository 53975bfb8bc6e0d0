// Sound > Play All and Stop All with several documents open: every open
// window's sound starts and stops, and a closed window's no longer does.
// The picture of the main window with two document windows, taken here
// while both play, is the one the README shows.
#include "testkit/harness/screen_image.h"
#include "tests/e2e/program/corvale_test.h"

#include <algorithm>
#include <array>

namespace e2e {
namespace {

struct Tone {
    const char* fileName;
    double frequency;
};
constexpr std::array kTones = {Tone{"low.wav", 400.0}, Tone{"middle.wav", 630.0}, Tone{"high.wav", 1000.0}};
constexpr double kToneSeconds = 30.0;
// A tone of the files, centred, has an amplitude of about 0.35 in each
// channel; one that is not playing is not in the mix at all.
constexpr double kPlayingAmplitude = 0.1;
constexpr double kSilentAmplitude = 0.001;

class PlayAllTest : public CorvaleTest {
protected:
    void OpenAllTones()
    {
        std::vector<std::filesystem::path> files;
        for (const Tone& tone : kTones)
            files.push_back(WriteTone(tone.fileName, tone.frequency, kToneSeconds));
        StartWith(files);
    }
};

TEST_F(PlayAllTest, PlaysEveryOpenWindowsSoundAndStopAllSilencesThemAll)
{
    OpenAllTones();
    StartListening();
    PlayAll();
    ListenOnceHeard(Sounding);
    StopAll();
    ListenOnceHeard(Silent);
    // The middle one's window, chosen from the Window menu's list and
    // closed, is left out of the next Play All.
    MenuCommand({"alt+w", "2"});
    WaitForMainWindow(kTones[1].fileName);
    CloseActiveDocument();
    WaitForMainWindowMatching(EscapedForPattern(kTones[0].fileName) + "|" + EscapedForPattern(kTones[2].fileName));
    PlayAll();
    ListenOnceHeard(Sounding);
    const auto main = GetWindowGeometry(m_display, m_mainWindow);
    CaptureScreen(m_display).Crop(main).SavePng(m_artifacts / "corvale-two-documents.png");
    const auto parts = HeardParts();

    const auto toneIn = [&](int part, const Tone& tone) {
        return std::min(ToneAmplitude(parts[part], 0, tone.frequency), ToneAmplitude(parts[part], 1, tone.frequency));
    };
    for (const Tone& tone : kTones) {
        SCOPED_TRACE(tone.fileName);
        EXPECT_GT(toneIn(0, tone), kPlayingAmplitude) << "after Play All";
        EXPECT_LT(toneIn(1, tone), kSilentAmplitude) << "after Stop All";
    }
    EXPECT_GT(toneIn(2, kTones[0]), kPlayingAmplitude);
    EXPECT_LT(toneIn(2, kTones[1]), kSilentAmplitude) << "its window was closed";
    EXPECT_GT(toneIn(2, kTones[2]), kPlayingAmplitude);
}

} // namespace
} // namespace e2e
