// Wave documents: any readable file opens as one, with a window whose
// controls offer what its sound has; the same path opened again activates
// its window; closing the last window of a document silences its sound.
#include "tests/docview/mixer_fixtures.h"

#include "afx/mdichild.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "res/resource.h"
#include "testkit/sound/wavefile.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docviewtest {
namespace {

using testkit::RmsDb;
using testkit::StereoSignal;

// Quieter than this on both channels counts as silence; a playing fixture
// tone is about -12 dB on each.
constexpr double kSilenceDb = -60;
// Levels between the two limits count as neither, so a failed Heard does not prove silence.
constexpr double kHeardDb = -20;
// A stopped sound fades out over about a millisecond; silence is measured
// after this.
constexpr double kFadeOutSeconds = 0.02;

bool Silent(const StereoSignal& heard)
{
    return RmsDb(heard.left) < kSilenceDb && RmsDb(heard.right) < kSilenceDb;
}

bool Heard(const StereoSignal& heard)
{
    return RmsDb(heard.left) > kHeardDb && RmsDb(heard.right) > kHeardDb;
}

// Builds a wave file in memory. A nonzero claimedDataBytes goes into the header in place of the
// real sample size, which can make a file that promises more than it holds; zero means the true
// size.
std::vector<std::uint8_t> ToneWave(double seconds, std::uint32_t claimedDataBytes = 0)
{
    const std::vector<std::uint8_t> samples = testkit::SineSamples16(kToneHz, seconds, 44100);
    std::vector<std::uint8_t> bytes =
        testkit::CanonicalHeader({}, claimedDataBytes ? claimedDataBytes : static_cast<std::uint32_t>(samples.size()));
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The two groups are checked apart because a sound may have a plain buffer without a 3D one.
constexpr int kBufferControls[] = {IDC_PLAY, IDC_STOP, IDC_LOOP, IDC_VOLUME, IDC_PAN};
constexpr int k3DControls[] = {IDC_POSITION_X, IDC_POSITION_Y, IDC_POSITION_Z,
                               IDC_VELOCITY_X, IDC_VELOCITY_Y, IDC_VELOCITY_Z};

struct OpenCase {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool bHasBuffer;
    bool bHas3D;
    bool bMessage; // the sound buffer reports what it could not do
};

TEST(WaveDocument, AnyReadableFileOpensWithTheControlsItsSoundCanServe)
{
    // The content decides, not the extension: wave bytes named .txt still play, and 16 bytes of a
    // header open with no sound and no message. The cut file holds a quarter second, 22050 bytes
    // as 16-bit mono, but claims 88200; it plays without 3D and reports a problem.
    const std::vector<OpenCase> cases = {
        {"tone.wav", ToneWave(0.5), true, true, false},
        {"tone.txt", ToneWave(0.5), true, true, false},
        {"notes.txt", Text("Shopping list: bread, milk, eggs, and a new pair of headphones.\n"), false, false, true},
        {"tiny.wav", Text("RIFF....WAVEfmt "), false, false, false},
        {"cut.wav", ToneWave(0.25, 88200), true, false, true},
    };
    CorvaleSession::Run([&cases](CorvaleSession& program) {
        for (const OpenCase& test : cases) {
            SCOPED_TRACE(test.name);
            // All cases share one session and their windows stay open, so each case compares with
            // the counts before it.
            const std::size_t messagesBefore = program.Messages().size();
            const std::size_t windowsBefore = program.Windows().size();
            CCorvaleView* view = program.Open(WriteScratchFile(test.name, test.bytes));
            ASSERT_NE(view, nullptr) << "the file opens as a document";
            EXPECT_EQ(program.Windows().size(), windowsBefore + 1);
            EXPECT_EQ(view->GetDocument()->GetTitle(), test.name);
            EXPECT_EQ(program.Messages().size() > messagesBefore, test.bMessage);

            for (const int nID : kBufferControls)
                EXPECT_EQ(view->GetDlgItem(nID)->IsWindowEnabled(), test.bHasBuffer) << nID;
            for (const int nID : k3DControls)
                EXPECT_EQ(view->GetDlgItem(nID)->IsWindowEnabled(), test.bHas3D) << nID;

            // Play All reaches a window whatever its controls show; every
            // handler copes with the interfaces the sound lacks.
            view->OnPlay();
            const StereoSignal playing = program.Listen(0.2);
            EXPECT_EQ(Heard(playing), test.bHasBuffer) << RmsDb(playing.left);
            // Not being heard would still allow a faint sound; without a buffer the result has to
            // be true silence.
            EXPECT_TRUE(test.bHasBuffer || Silent(playing));
            NMHDR header{};
            for (auto handler : {&CCorvaleView::OnReleasedCapturePan, &CCorvaleView::OnReleasedCaptureVolume,
                                 &CCorvaleView::OnReleasedCapturePosition, &CCorvaleView::OnReleasedCaptureVelocity}) {
                // Starts nonzero so that the zero expected below can only come from the handler.
                LRESULT result = 1;
                (view->*handler)(&header, &result);
                EXPECT_EQ(result, 0);
            }
            view->OnStop();
            // Also checks that the shared device is quiet before the next case.
            EXPECT_TRUE(Silent(program.Listen(0.1).Slice(kFadeOutSeconds, 1.0)));
        }
    });
}

TEST(WaveDocument, AFileThatCannotBeReadOpensNoDocument)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        // No file is written at this path, so the open fails.
        EXPECT_EQ(program.Open(ScratchPath("missing.wav")), nullptr);
        EXPECT_TRUE(program.Windows().empty());
        EXPECT_EQ(program.Messages().size(), 1U) << "the framework's own message";
    });
}

TEST(WaveDocument, OpeningTheSamePathAgainActivatesItsFirstWindow)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        const std::string first = WriteTone("first.wav", 0.5);
        CCorvaleView* firstView = program.Open(first);
        ASSERT_NE(firstView, nullptr);
        ASSERT_NE(program.Open(WriteTone("second.wav", 0.5)), nullptr);
        // The second file must have taken over the active window, or the activation check below
        // would pass without anything happening. The cast gives both sides one pointer type.
        ASSERT_NE(static_cast<CFrameWnd*>(program.MainFrame().MDIGetActive()), firstView->GetParentFrame());

        // The same path gives back the existing view, and the window count stays at two.
        EXPECT_EQ(program.Open(first), firstView);
        EXPECT_EQ(static_cast<CFrameWnd*>(program.MainFrame().MDIGetActive()), firstView->GetParentFrame());
        EXPECT_EQ(program.Windows().size(), 2U);
        EXPECT_TRUE(program.Messages().empty());
    });
}

TEST(WaveDocument, ClosingOneOfTwoWindowsKeepsTheSoundClosingTheLastSilencesIt)
{
    CorvaleSession::Run([](CorvaleSession& program) {
        CCorvaleView* view = program.Open(WriteTone("long.wav", 0.5));
        ASSERT_NE(view, nullptr);
        // Loop is ticked first because Play reads the box when it starts the sound.
        QTest::mouseClick(&Button(*view, IDC_LOOP), Qt::LeftButton);
        QTest::mouseClick(&Button(*view, IDC_PLAY), Qt::LeftButton);
        CCorvaleView* second = program.NewWindow();
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, view);
        ASSERT_EQ(program.Windows().size(), 2U);
        ASSERT_TRUE(Heard(program.Listen(0.2)));

        second->GetParentFrame()->GetWidget()->close();
        EXPECT_EQ(program.Windows().size(), 1U);
        // The half-second tone had already played for 0.2 s, so a single pass would end 0.3 s into
        // this recording. Sound from 0.5 s on can only come from looping.
        EXPECT_TRUE(Heard(program.Listen(1.0).Slice(0.5, 0.5))) << "still looping";

        view->GetParentFrame()->GetWidget()->close();
        EXPECT_TRUE(program.Windows().empty());
        // The loop would go on by itself, so silence after the fade shows that closing the last
        // window stopped it.
        EXPECT_TRUE(Silent(program.Listen(0.2).Slice(kFadeOutSeconds, 1.0)));
    });
}

} // namespace
} // namespace docviewtest
