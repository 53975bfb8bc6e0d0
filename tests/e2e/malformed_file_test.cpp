// Opening a file that is no usable wave file: the program says what went
// wrong, in its one message, and keeps working: it then opens and plays a
// good file.
#include "res/resource.h"
#include "testkit/harness/sound_stretches.h"
#include "testkit/sound/wavefile.h"
#include "tests/e2e/program/corvale_test.h"
#include "tests/e2e/program/message_box_check.h"

namespace e2e {
namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kGoodToneHz = 784.0;

// One file whose header and data are set apart from each other. "ReadingData" declares 44100
// bytes, one second of 16-bit mono, but holds 2205 samples, 4410 bytes, so the data ends early.
// "CreateSoundBuffer" holds all it declares, but its format claims 12 bits per sample in blocks of
// two bytes.
struct MalformedFile {
    const char* name;
    testkit::WaveFormat format;
    std::uint32_t declaredDataBytes;
    std::uint32_t actualDataBytes;
    const char* message;
};

// Named by the message each gives.
const MalformedFile kMalformedFiles[] = {
    {"ReadingData", {1, 1, kRate, 2, 16}, kRate * 2, kRate / 10 * 2, "Error - DS - Reading Data"},
    {"CreateSoundBuffer", {1, 1, kRate, 2, 12}, kRate * 2, kRate * 2, "Error - DS - CreateSoundBuffer"},
};

// GoogleTest finds this by its signature and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const MalformedFile& file, std::ostream* out)
{
    *out << file.name;
}

class MalformedFileTest : public CorvaleTest, public ::testing::WithParamInterface<MalformedFile> {
protected:
    std::filesystem::path WriteMalformed(const MalformedFile& file)
    {
        auto bytes = testkit::CanonicalHeader(file.format, file.declaredDataBytes);
        // Grows the file by the actual count whatever the header declares; this is where the two
        // sizes part.
        bytes.resize(bytes.size() + file.actualDataBytes, 0x40);
        const auto path = m_artifacts / "broken.wav";
        testkit::WriteFile(path, bytes);
        return path;
    }
};

TEST_P(MalformedFileTest, ShowsItsMessageAndThenOpensAndPlaysAGoodFile)
{
    const MalformedFile& malformed = GetParam();
    const auto broken = WriteMalformed(malformed);
    const auto good = WriteTone("good.wav", kGoodToneHz, 10.0);
    StartWith({});

    OpenThroughMenu(broken);
    // The box is found by its bare title, while a main window with a document also carries the
    // file's name.
    const WindowId box = m_program->WaitForWindow(ExactTitle("Corvale"));
    EXPECT_TRUE(IsMessageBox(m_display, box, "Corvale", malformed.message, m_artifacts));
    // The key goes to the focused window, so the box needs the focus before Return can dismiss it.
    m_input.Focus(box);
    m_input.Key("Return");
    // The file still became a document, with a window of its own.
    WaitForMainWindow(broken.filename().string());
    // Closed before the good file is opened, so that the later steps find only the good file's
    // form.
    CloseActiveDocument();
    WaitForMainWindow();

    OpenThroughMenu(good);
    WaitForMainWindow(good.filename().string());
    EXPECT_TRUE(FindWindows(m_display, ExactTitle("Corvale")).empty()) << "a message about the good file";
    LocateForm();
    // Recording starts before the click so that the sound's beginning is caught. The tone lasts 10
    // seconds, far longer than the wait, so it should be heard as one stretch.
    const auto recorder = StartRecording();
    ClickControl(IDC_PLAY);
    Wait(kFirstSoundDelay + Seconds(1));
    const Recording heard = recorder->Stop();
    const auto stretches = SoundStretches(heard);
    ASSERT_EQ(stretches.size(), 1u);
    // Skips the first 0.1 s after the onset, leaving the steady tone up to the end of the
    // recording.
    EXPECT_NEAR(DominantFrequency(heard.Slice(stretches[0].start + 0.1, heard.Duration()), 0), kGoodToneHz, 1.0);
}

// The case's name becomes the end of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Messages, MalformedFileTest, ::testing::ValuesIn(kMalformedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
