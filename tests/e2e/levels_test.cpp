// What each channel of the sink gets from the real program: a file at its
// own level at the default settings (volume Max, pan centre, 3D at the
// listener) whatever its encoding, and the 3D direction's law at positions
// set exactly with the keyboard.
#include "res/resource.h"
#include "testkit/sound/coded_samples.h"
#include "testkit/sound/riff_chunks.h"
#include "testkit/sound/wavefile.h"
#include "tests/e2e/program/corvale_test.h"

#include <cmath>

namespace e2e {
namespace {

using testkit::CodedTone;
using testkit::SampleCoding;
using testkit::WaveFormat;

constexpr double kToneSeconds = 30.0;
constexpr double kSilent = -1000;
// Every file's tone is a sine of half full scale.
const double kHalfScaleToneDb = 20 * std::log10(0.5) - 10 * std::log10(2.0);

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagALaw = 6;
constexpr std::uint16_t kTagMuLaw = 7;

struct FileCase {
    const char* name;
    WaveFormat format;
    SampleCoding coding;
    std::vector<double> channelHz;
    // Extensible records only: the speakers of the channels.
    std::uint32_t channelMask;
    double hz;
    double leftDb;
    double rightDb;
    double toleranceDb;
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

WaveFormat Mono(std::uint16_t tag, std::uint16_t bits, std::uint32_t rate = 44100)
{
    return {.formatTag = tag,
            .channels = 1,
            .sampleRate = rate,
            .blockAlign = static_cast<std::uint16_t>(bits / 8),
            .bitsPerSample = bits};
}

const FileCase kFiles[] = {
    {"Pcm16", Mono(kTagPcm, 16), SampleCoding::Pcm, {1000}, 0, 1000, 0, 0, 0.1},
    {"Float32", Mono(kTagFloat, 32), SampleCoding::Float, {1000}, 0, 1000, 0, 0, 0.2},
    {"Float64", Mono(kTagFloat, 64), SampleCoding::Float, {1000}, 0, 1000, 0, 0, 0.2},
    {"MuLaw", Mono(kTagMuLaw, 8), SampleCoding::MuLaw, {1000}, 0, 1000, 0, 0, 0.4},
    {"ALaw", Mono(kTagALaw, 8), SampleCoding::ALaw, {1000}, 0, 1000, 0, 0, 0.4},
    {"Arecord24BitsInFourBytes",
     {.channels = 2, .sampleRate = 48000, .blockAlign = 8, .bitsPerSample = 24},
     SampleCoding::Pcm24InFourBytes,
     {1000, 1000},
     0,
     1000,
     0,
     0,
     0.2},
    {"FivePointOneFrontLeft",
     {.channels = 6, .sampleRate = 48000, .blockAlign = 12, .bitsPerSample = 16},
     SampleCoding::Pcm,
     {1000, 0, 0, 0, 0, 0},
     0x3F,
     1000,
     0,
     kSilent,
     0.2},
    {"FivePointOneFrontRight",
     {.channels = 6, .sampleRate = 48000, .blockAlign = 12, .bitsPerSample = 16},
     SampleCoding::Pcm,
     {0, 1000, 0, 0, 0, 0},
     0x3F,
     1000,
     kSilent,
     0,
     0.2},
    // High tones in a low-rate file keep their level.
    {"HighToneInAnEightKilohertzFile", Mono(kTagPcm, 16, 8000), SampleCoding::Pcm, {3000}, 0, 3000, 0, 0, 0.5},
    {"KilohertzToneInAnEightKilohertzFile", Mono(kTagPcm, 16, 8000), SampleCoding::Pcm, {1000}, 0, 1000, 0, 0, 0.5},
};

bool EitherSounding(const Recording& latest)
{
    return latest.Frames() > 0 && (Rms(latest, 0) > 0.05 || Rms(latest, 1) > 0.05);
}

// Checks one channel of a part, and records its level against the tone's
// in the test's report (--gtest_output) as `label`.
void ExpectChannel(const Recording& part, int channel, double hz, double expectedDb, double toleranceDb,
                   const std::string& label)
{
    SCOPED_TRACE(channel == 0 ? "left" : "right");
    ::testing::Test::RecordProperty(label + (channel == 0 ? "_left_dB" : "_right_dB"),
                                    std::to_string(SteadyLevelDb(part, channel) - kHalfScaleToneDb));
    if (expectedDb == kSilent) {
        EXPECT_LT(RmsDb(part, channel), -60);
        return;
    }
    EXPECT_NEAR(SteadyLevelDb(part, channel) - kHalfScaleToneDb, expectedDb, toleranceDb);
    EXPECT_NEAR(DominantFrequency(part, channel), hz, std::max(1.0, 0.001 * hz));
}

class FileLevelTest : public CorvaleTest, public ::testing::WithParamInterface<FileCase> {
protected:
    std::filesystem::path WriteFileCase(const FileCase& c)
    {
        const auto samples =
            CodedTone(c.coding, c.format.bitsPerSample, c.format.sampleRate, c.channelHz, kToneSeconds);
        const auto fmt = c.channelMask
                             ? testkit::ExtensibleFmtBody(c.format, kTagPcm, c.channelMask, c.format.bitsPerSample)
                             : testkit::FmtBody(c.format);
        const auto path = m_artifacts / (std::string(c.name) + ".wav");
        testkit::WriteFile(path, testkit::RiffWave({{"fmt ", fmt}, {"data", samples}}));
        return path;
    }
};

TEST_P(FileLevelTest, PlaysAtTheFilesOwnLevel)
{
    const FileCase& c = GetParam();
    StartWith({WriteFileCase(c)});
    LocateForm();
    StartListening();
    ClickControl(IDC_PLAY);
    ListenOnceHeard(EitherSounding);
    const Recording heard = HeardParts().front();

    ExpectChannel(heard, 0, c.hz, c.leftDb, c.toleranceDb, "heard");
    ExpectChannel(heard, 1, c.hz, c.rightDb, c.toleranceDb, "heard");
}

INSTANTIATE_TEST_SUITE_P(Encodings, FileLevelTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
    const char* name;
    // Slider values, hundredths of a unit.
    int x;
    int y;
    int z;
    double leftDb;
    double rightDb;
};

void PrintTo(const PositionCase& c, std::ostream* out)
{
    *out << c.name;
}

// The near side keeps its level, the far side gets sqrt((1 - s) / (1 + s))
// with s = |x| / d, and beyond one unit the level falls as 1/d.
const PositionCase kPositions[] = {
    {"OneLeft", -100, 0, 0, 0, kSilent},
    {"TwoAhead", 0, 0, 200, -6.02, -6.02},
    {"TwoAbove", 0, 200, 0, -6.02, -6.02},
    {"TwoRightTwoAhead", 200, 0, 200, -16.69, -9.03},
};

class PositionLevelTest : public CorvaleTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionLevelTest, FollowsThePanLaw)
{
    const PositionCase& c = GetParam();
    StartWith({WriteTone("tone.wav", 1000, kToneSeconds)});
    LocateForm();
    StartListening();
    ClickControl(IDC_PLAY);
    ListenOnceHeard(Sounding);
    const std::pair<int, int> sliders[] = {{IDC_POSITION_X, c.x}, {IDC_POSITION_Y, c.y}, {IDC_POSITION_Z, c.z}};
    for (const auto& [id, value] : sliders)
        if (value != 0)
            SetSliderWithKeys(id, value);
    Listen(kChangeDelay);
    const auto parts = HeardParts();

    // At the listener: the file's own level on both sides.
    ExpectChannel(parts[0], 0, 1000, 0, 0.1, "at_listener");
    ExpectChannel(parts[0], 1, 1000, 0, 0.1, "at_listener");
    ExpectChannel(parts[1], 0, 1000, c.leftDb, 0.1, "placed");
    ExpectChannel(parts[1], 1, 1000, c.rightDb, 0.1, "placed");
}

INSTANTIATE_TEST_SUITE_P(Positions, PositionLevelTest, ::testing::ValuesIn(kPositions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
