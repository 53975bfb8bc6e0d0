// Formats and sizes: what the device refuses, that every format it takes is
// heard at its level and pitch, and what Lock and Unlock hand out and keep.
#include "testkit/sound/coded_samples.h"
#include "tests/dsound/listening.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace dsoundtest {
namespace {

// ---- Refused descriptions ------------------------------------------------

struct RefusalCase {
    const char* name;
    // Receives the format record and the description that points at it, and changes whichever one
    // the case is about.
    std::function<void(PCMWAVEFORMAT&, DSBUFFERDESC&)> spoil;
};

class Refused : public testing::TestWithParam<RefusalCase> {};

// Starts from a good one-second mono 16-bit description and spoils one thing.
TEST_P(Refused, DescriptionGetsAFailureAndNoBuffer)
{
    const OfflineDevice device;
    PCMWAVEFORMAT format = MakePcmWaveFormat({1, 44100, 16});
    DSBUFFERDESC description = MakeBufferDescription(format, 88200);
    // The description holds a pointer to `format`, not a copy, so a field spoiled after the
    // description was built still reaches the device.
    GetParam().spoil(format, description);

    // A marker that is neither null nor a real buffer. It shows that a failing call writes null to
    // the result; a result that started as null could not tell that from one left alone. It is
    // only compared, never dereferenced.
    auto* const untouched = reinterpret_cast<IDirectSoundBuffer*>(alignof(IDirectSoundBuffer));
    IDirectSoundBuffer* buffer = untouched;
    EXPECT_TRUE(FAILED(device.Device()->CreateSoundBuffer(&description, &buffer, nullptr)));
    EXPECT_EQ(buffer, nullptr);
    // Reached with a buffer only when the device wrongly made one. The marker points at no object,
    // so it must not be released.
    if (buffer && buffer != untouched)
        buffer->Release();
}

// Keeps the block alignment in step with channels and bits, so that a case is refused for its
// shape and not for a mismatch between the fields. Three 16-bit channels give 6 bytes and one
// 40-bit channel gives 5, and 88200 bytes is whole frames of both.
void SetShape(PCMWAVEFORMAT& format, WORD channels, WORD bits)
{
    format.wf.nChannels = channels;
    format.wBitsPerSample = bits;
    format.wf.nBlockAlign = static_cast<WORD>(channels * bits / 8);
}

// A case should break one rule and leave the others kept, or its refusal proves little.
// WrongBlockAlign uses 4 because 88200 bytes still divides into 22050 such frames, which leaves
// only the disagreement with mono 16-bit. The rates 99 and 200001 lie one step outside the limits
// that TakesTheBoundaryRatesAndASingleFrame expects to be accepted.
INSTANTIATE_TEST_SUITE_P(Descriptions, Refused,
                         testing::Values(RefusalCase{"NoChannels", [](auto& f, auto&) { SetShape(f, 0, 16); }},
                                         RefusalCase{"ThreeChannels", [](auto& f, auto&) { SetShape(f, 3, 16); }},
                                         RefusalCase{"NoBits", [](auto& f, auto&) { SetShape(f, 1, 0); }},
                                         RefusalCase{"TwoBits", [](auto& f, auto&) { f.wBitsPerSample = 2; }},
                                         RefusalCase{"TwelveBits", [](auto& f, auto&) { f.wBitsPerSample = 12; }},
                                         RefusalCase{"FortyBits", [](auto& f, auto&) { SetShape(f, 1, 40); }},
                                         RefusalCase{"NoBlockAlign", [](auto& f, auto&) { f.wf.nBlockAlign = 0; }},
                                         RefusalCase{"WrongBlockAlign", [](auto& f, auto&) { f.wf.nBlockAlign = 4; }},
                                         RefusalCase{"NoRate", [](auto& f, auto&) { f.wf.nSamplesPerSec = 0; }},
                                         RefusalCase{"RateBelow100", [](auto& f, auto&) { f.wf.nSamplesPerSec = 99; }},
                                         RefusalCase{"RateAbove200000",
                                                     [](auto& f, auto&) { f.wf.nSamplesPerSec = 200001; }},
                                         RefusalCase{"NotPcm", [](auto& f, auto&) { f.wf.wFormatTag = 3; }},
                                         RefusalCase{"NoBytes", [](auto&, auto& d) { d.dwBufferBytes = 0; }},
                                         RefusalCase{"PartOfAFrame", [](auto&, auto& d) { d.dwBufferBytes = 88201; }},
                                         RefusalCase{"PartOfAStereoFrame",
                                                     [](auto& f, auto& d) {
                                                         SetShape(f, 2, 16);
                                                         // Divisible by 2 but not by 4: 22050 stereo frames
                                                         // and half of another. A check that looked at the
                                                         // sample size alone would let it pass.
                                                         d.dwBufferBytes = 88202;
                                                     }},
                                         RefusalCase{"MoreThanTheEngineHolds",
                                                     [](auto& f, auto& d) {
                                                         SetShape(f, 1, 8);
                                                         // With one-byte frames every size is whole frames,
                                                         // so only the size itself can be the reason for the
                                                         // refusal, although it is still below INT_MAX.
                                                         d.dwBufferBytes = INT_MAX - 14;
                                                     }},
                                         RefusalCase{"StereoMoreThanTheEngineHolds",
                                                     [](auto& f, auto& d) {
                                                         SetShape(f, 2, 16);
                                                         // The largest 32-bit size that is a multiple of the
                                                         // 4-byte frame. Held in a signed int it would turn
                                                         // into -4, so a limit checked after such a
                                                         // conversion would miss it.
                                                         d.dwBufferBytes = 0xFFFFFFFC;
                                                     }},
                                         // 24-bit samples are kept as 4-byte floats: the engine's limit comes
                                         // at three quarters of the program's.
                                         RefusalCase{"WidenedMoreThanTheEngineHolds",
                                                     [](auto& f, auto& d) {
                                                         SetShape(f, 1, 24);
                                                         // INT_MAX / 4 is 536870911 frames: 1610612733 bytes
                                                         // as the program counts them, but 2147483644 once
                                                         // each sample takes 4 bytes, just 3 below INT_MAX. A
                                                         // limit applied to the program's size would not
                                                         // catch it.
                                                         d.dwBufferBytes = 3 * (INT_MAX / 4);
                                                     }},
                                         RefusalCase{"LaterDescriptionSize", [](auto&, auto& d) { d.dwSize = 36; }},
                                         RefusalCase{"NoFormat", [](auto&, auto& d) { d.lpwfxFormat = nullptr; }}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(CreateSoundBuffer, RefusesMissingAndAggregatedArguments)
{
    const OfflineDevice device;
    PCMWAVEFORMAT format = MakePcmWaveFormat({1, 44100, 16});
    const DSBUFFERDESC description = MakeBufferDescription(format, 88200);
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_TRUE(FAILED(device.Device()->CreateSoundBuffer(nullptr, &buffer, nullptr)));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_TRUE(FAILED(device.Device()->CreateSoundBuffer(&description, nullptr, nullptr)));
    // The device is passed as the outer object merely because it is an IUnknown at hand; a
    // non-null outer asks for aggregation, which is refused.
    EXPECT_TRUE(FAILED(device.Device()->CreateSoundBuffer(&description, &buffer, device.Device())));
    EXPECT_EQ(buffer, nullptr);
}

TEST(CreateSoundBuffer, TakesTheBoundaryRatesAndASingleFrame)
{
    const OfflineDevice device;
    // 100 and 200000 are the ends of the accepted range; the refusal cases hold the values just
    // beyond them. At 100 Hz the 0.01 s tone is itself a single frame, at 200000 Hz it is 2000.
    for (const PcmFormat format : {PcmFormat{1, 100, 16}, PcmFormat{2, 200000, 32}, PcmFormat{1, 8000, 8}}) {
        SCOPED_TRACE(format.sampleRate);
        EXPECT_TRUE(device.CreateBuffer(format, ToneSamples(format, 0.01, {10})));
        // The smallest buffer there can be: 2, 8 and 1 bytes for these three formats.
        EXPECT_TRUE(device.CreateBuffer(format, std::vector<std::uint8_t>(format.BlockAlign(), 0x80)));
    }
}

// ---- Formats heard -------------------------------------------------------

const PcmFormat kFormats[] = {
    {1, 22050, 8},  {2, 22050, 8},  {1, 44100, 16}, {2, 44100, 16}, {1, 8000, 16},
    {2, 11025, 24}, {1, 48000, 24}, {2, 96000, 24}, {1, 32000, 32}, {2, 44100, 32},
};

// Gives names such as Stereo24Bit11025. The rate has to be part of it, since googletest wants
// unique names and mono 16-bit is listed at two rates. The name may hold only letters, digits and
// underscores.
std::string FormatName(const testing::TestParamInfo<PcmFormat>& info)
{
    return (info.param.channels == 2 ? "Stereo" : "Mono") + std::to_string(info.param.bitsPerSample) + "Bit" +
           std::to_string(info.param.sampleRate);
}

class EveryFormat : public testing::TestWithParam<PcmFormat> {};

TEST_P(EveryFormat, IsHeardAtItsLevelAndPitch)
{
    const PcmFormat format = GetParam();
    const OfflineDevice device;
    // A stereo buffer gets 1000 Hz on the left and 1500 Hz on the right, so swapped or mixed
    // channels show up as a wrong pitch.
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000, 1500}), DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    // The window runs from 0.1 s to 0.4 s, clear of the start and well before the one-second tone
    // ends.
    const StereoSignal heard = device.RenderSeconds(0.5).Slice(0.1, 0.3);
    // The same level is expected for mono and stereo: a mono buffer must reach each side in full,
    // not lowered for being spread over two speakers.
    EXPECT_NEAR(RmsDb(heard.left), kToneDb, 0.3);
    EXPECT_NEAR(RmsDb(heard.right), kToneDb, 0.3);
    EXPECT_NEAR(DominantFrequency(heard.left), 1000, 1);
    // A mono buffer carries just the first tone, which is then heard on both sides.
    EXPECT_NEAR(DominantFrequency(heard.right), format.channels == 2 ? 1500 : 1000, 1);
}

// What was unlocked is what the next Lock shows, whichever form the engine
// keeps it in.
TEST_P(EveryFormat, LockShowsWhatWasUnlocked)
{
    const PcmFormat format = GetParam();
    const OfflineDevice device;
    const std::vector<std::uint8_t> written = ToneSamples(format, 0.05, {1000, 1500}, 0.9);
    auto buffer = device.CreateBuffer(format, written);

    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, static_cast<DWORD>(written.size()), &first, &firstBytes, &second, &secondBytes, 0),
              DS_OK);
    ASSERT_EQ(firstBytes, written.size());
    // A lock that starts at offset 0 and is no longer than the buffer cannot wrap, so there is no
    // second piece.
    EXPECT_EQ(secondBytes, 0u);
    const auto* bytes = static_cast<const std::uint8_t*>(first);
    const std::vector<std::uint8_t> read(bytes, bytes + firstBytes);
    // A float has 24 significant bits, so a 32-bit sample may come back rounded. Near full scale
    // the rounding is at most about 3e-8, within the 1e-7 allowed below.
    if (format.bitsPerSample == 32) {
        // Kept as floats: exact to 24 bits.
        for (std::size_t i = 0; i < written.size() / 4; ++i)
            ASSERT_NEAR(SampleValue(format, read, i), SampleValue(format, written, i), 1e-7) << "sample " << i;
    } else {
        // Samples of 8, 16 and 24 bits fit a float exactly, so even where they are widened the
        // bytes must come back unchanged.
        EXPECT_EQ(read, written);
    }
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
}

// A buffer nobody wrote holds silence in its own format (0x80 for 8-bit,
// zero otherwise), and a write to part of it leaves the rest silent: the
// first half is heard, the second half is not.
TEST_P(EveryFormat, AFreshBufferIsSilenceAroundWhatWasWritten)
{
    const PcmFormat format = GetParam();
    const OfflineDevice device;
    PCMWAVEFORMAT wave = MakePcmWaveFormat(format);
    const std::vector<std::uint8_t> tone = ToneSamples(format, 0.25, {1000});
    // Twice the tone's size, so the tone fills the first 0.25 s and the second 0.25 s is never
    // written.
    const auto bytes = static_cast<DWORD>(2 * tone.size());
    const DSBUFFERDESC description = MakeBufferDescription(wave, bytes);
    IDirectSoundBuffer* made = nullptr;
    ASSERT_EQ(device.Device()->CreateSoundBuffer(&description, &made, nullptr), DS_OK);
    const ComRef<IDirectSoundBuffer> buffer(made);

    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, bytes, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    const auto* start = static_cast<std::uint8_t*>(first);
    const std::uint8_t silence = format.bitsPerSample == 8 ? 0x80 : 0x00;
    // Has to come before the copy below, while the whole region still shows what the new buffer
    // held.
    EXPECT_TRUE(std::all_of(start, start + firstBytes, [&](std::uint8_t b) { return b == silence; }));
    std::memcpy(first, tone.data(), tone.size());
    // Gives back only the bytes that were written, not the whole locked region. The second piece
    // is null because a lock from offset 0 has none.
    ASSERT_EQ(buffer->Unlock(first, static_cast<DWORD>(tone.size()), nullptr, 0), DS_OK);

    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal heard = device.RenderSeconds(0.5);
    EXPECT_NEAR(DominantFrequency(heard.left.Slice(0.02, 0.2)), 1000, 1);
    // Starts 50 ms after the tone's end at 0.25 s, so the edge itself is not measured, and stops
    // before the buffer ends at 0.5 s.
    EXPECT_TRUE(IsSilent(heard.left.Slice(0.3, 0.15)));
    EXPECT_TRUE(IsSilent(heard.right.Slice(0.3, 0.15)));
}

// The tests of EveryFormat each run once for every entry of kFormats, so a format added there is
// covered by all of them.
INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, testing::ValuesIn(kFormats), FormatName);

// ---- Float and extensible format records ---------------------------------

struct RecordCase {
    const char* name;
    WORD tag; // WAVE_FORMAT_IEEE_FLOAT or WAVE_FORMAT_EXTENSIBLE
    WORD channels;
    WORD bits;
    // Extensible records only.
    GUID subFormat;
    // How many bits of the `bits`-wide container carry sound; zero in the records that are not
    // extensible, where RecordOf does not use it.
    WORD validBits;
    // Chooses which half of the test runs: the buffer is played and measured, or its creation must
    // fail.
    bool accepted;
};

// Fills the field in records without a subformat; RecordOf copies it only into extensible ones.
const GUID kNoSubFormat{};

// A format record of `c` at 48 kHz, the extensible one in full.
WAVEFORMATEXTENSIBLE RecordOf(const RecordCase& c)
{
    WAVEFORMATEXTENSIBLE record{};
    // Fills in channels, rate, block alignment and byte rate as for PCM; the tag has to be set
    // afterwards, or it would be overwritten here.
    record.Format = MakePcmWaveFormat({c.channels, 48000, c.bits});
    record.Format.wf.wFormatTag = c.tag;
    if (c.tag == WAVE_FORMAT_EXTENSIBLE) {
        // The bytes that follow cbSize in the extensible record: 2 for the valid bits, 4 for the
        // channel mask and 16 for the subformat GUID.
        record.cbSize = 22;
        record.wValidBitsPerSample = c.validBits;
        // One bit per channel: front left and front right for stereo, front centre for mono.
        record.dwChannelMask = c.channels == 2 ? 0x3 : 0x4;
        record.SubFormat = c.subFormat;
    }
    return record;
}

// Decides how the test encodes its samples, not what the device should accept. A record counts as
// float by its plain tag or by its subformat; everything else, the refused ADPCM record included,
// is written as PCM.
bool IsFloat(const RecordCase& c)
{
    return c.tag == WAVE_FORMAT_IEEE_FLOAT || c.subFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT;
}

class FormatRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(FormatRecord, IsTakenAndHeardAtItsLevelOrRefused)
{
    const RecordCase& c = GetParam();
    const OfflineDevice device;
    // Must stay alive and whole while the description is in use: the description points at
    // record.Format, and the extensible fields are found in the memory right behind it.
    WAVEFORMATEXTENSIBLE record = RecordOf(c);
    // Made for refused records too, because their size goes into the description. The samples are
    // coded at the container width, so 24 valid bits in 32 are written as 32-bit samples.
    const std::vector<std::uint8_t> samples = CodedTone(IsFloat(c) ? SampleCoding::Float : SampleCoding::Pcm, c.bits,
                                                        48000, std::vector<double>(c.channels, 1000), 1.0);
    if (!c.accepted) {
        const DSBUFFERDESC description =
            MakeBufferDescription(record.Format, static_cast<DWORD>(samples.size()), DSBCAPS_CTRLVOLUME);
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_TRUE(FAILED(device.Device()->CreateSoundBuffer(&description, &buffer, nullptr)));
        EXPECT_EQ(buffer, nullptr);
        return;
    }
    auto buffer = CreateFilledBuffer(device.Device(), record.Format, samples, DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal heard = device.RenderSeconds(0.5).Slice(0.1, 0.3);
    EXPECT_NEAR(RmsDb(heard.left), kToneDb, 0.2);
    EXPECT_NEAR(RmsDb(heard.right), kToneDb, 0.2);
    EXPECT_NEAR(DominantFrequency(heard.left), 1000, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FormatRecord,
    testing::Values(
        RecordCase{"Float32Mono", WAVE_FORMAT_IEEE_FLOAT, 1, 32, kNoSubFormat, 0, true},
        RecordCase{"Float64Stereo", WAVE_FORMAT_IEEE_FLOAT, 2, 64, kNoSubFormat, 0, true},
        RecordCase{"Float16IsNoFloat", WAVE_FORMAT_IEEE_FLOAT, 1, 16, kNoSubFormat, 0, false},
        RecordCase{"ExtensibleFloat", WAVE_FORMAT_EXTENSIBLE, 2, 32, KSDATAFORMAT_SUBTYPE_IEEE_FLOAT, 32, true},
        RecordCase{"ExtensiblePcm16", WAVE_FORMAT_EXTENSIBLE, 1, 16, KSDATAFORMAT_SUBTYPE_PCM, 16, true},
        RecordCase{"ExtensiblePcm24InThirtyTwo", WAVE_FORMAT_EXTENSIBLE, 2, 32, KSDATAFORMAT_SUBTYPE_PCM, 24, true},
        RecordCase{"ExtensibleValidBitsBeyondTheContainer", WAVE_FORMAT_EXTENSIBLE, 1, 16, KSDATAFORMAT_SUBTYPE_PCM, 24,
                   false},
        RecordCase{"ExtensibleUnknownSubFormat", WAVE_FORMAT_EXTENSIBLE, 1, 16,
                   GUID{0x00000002, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}}, 16, false},
        RecordCase{"Adpcm", 2, 1, 16, kNoSubFormat, 0, false}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

// A float sample beyond full scale is clipped to it, and read back clipped;
// one that is no number is silence.
TEST(FloatSamples, AreClippedToFullScale)
{
    const OfflineDevice device;
    // Only the tag, channels and bits matter here, as RecordOf ignores the remaining fields for a
    // plain float record.
    WAVEFORMATEXTENSIBLE record = RecordOf({"", WAVE_FORMAT_IEEE_FLOAT, 1, 32, kNoSubFormat, 0, true});
    std::vector<std::uint8_t> samples;
    for (const float value : {2.5f, -7.0f, 0.25f, std::numeric_limits<float>::quiet_NaN()})
        AppendCodedSample(samples, SampleCoding::Float, 32, value);
    auto buffer = CreateFilledBuffer(device.Device(), record.Format, samples);

    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, static_cast<DWORD>(samples.size()), &first, &firstBytes, &second, &secondBytes, 0),
              DS_OK);
    std::vector<float> read(firstBytes / sizeof(float));
    std::memcpy(read.data(), first, firstBytes);
    // Exact comparison is intended: 0.25 passes unchanged, 2.5 becomes 1 and -7 becomes -1. A NaN
    // left in place would fail, since it equals nothing, not even itself.
    EXPECT_EQ(read, (std::vector<float>{1.0f, -1.0f, 0.25f, 0.0f}));
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
}

// ---- Lock and Unlock -----------------------------------------------------

constexpr DWORD kBytes = 96000;

// Keeps what the latest successful Lock handed out, so that a test can write through the pointers
// and give the same ones to Unlock. The device is an offline one: playback moves on only when a
// test renders.
class Locking : public testing::Test {
protected:
    void Make(const PcmFormat& format)
    {
        // Zero bytes are silence in the 16-bit and 24-bit formats these tests use; they would not
        // be in 8-bit, where silence is 0x80.
        m_buffer = m_device.CreateBuffer(format, std::vector<std::uint8_t>(kBytes, 0));
    }

    HRESULT Lock(DWORD offset, DWORD bytes, DWORD flags = 0)
    {
        // Each call may overwrite all four results, so a test that tries a second lock while one
        // is held must use variables of its own.
        return m_buffer->Lock(offset, bytes, &m_first, &m_firstBytes, &m_second, &m_secondBytes, flags);
    }

    OfflineDevice m_device;
    // Declared after the device so that it is destroyed first, and the buffer's reference is
    // dropped while the device still exists.
    ComRef<IDirectSoundBuffer> m_buffer;
    LPVOID m_first = nullptr;
    LPVOID m_second = nullptr;
    DWORD m_firstBytes = 0;
    DWORD m_secondBytes = 0;
};

struct LockRefusal {
    const char* name;
    DWORD offset;
    DWORD bytes;
};

// Locking already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LockRefused : public Locking, public testing::WithParamInterface<LockRefusal> {};

TEST_P(LockRefused, RegionOutsideWholeFramesOfTheBuffer)
{
    Make({2, 48000, 16});
    EXPECT_TRUE(FAILED(Lock(GetParam().offset, GetParam().bytes)));
    // Nothing stays locked.
    EXPECT_EQ(Lock(0, kBytes), DS_OK);
}

// Judged against 4-byte frames: kBytes + 4 is one frame too long, offset kBytes is just past the
// last frame, offset 2 is half a frame in, and 6 bytes is a frame and a half.
INSTANTIATE_TEST_SUITE_P(Regions, LockRefused,
                         testing::Values(LockRefusal{"NoBytes", 0, 0}, LockRefusal{"MoreThanTheBuffer", 0, kBytes + 4},
                                         LockRefusal{"StartAtTheEnd", kBytes, 4},
                                         LockRefusal{"StartInsideAFrame", 2, 4}, LockRefusal{"PartOfAFrame", 0, 6}),
                         [](const testing::TestParamInfo<LockRefusal>& info) { return info.param.name; });

class LockPieces : public Locking, public testing::WithParamInterface<PcmFormat> {};

// A region that runs past the end continues at the start, in a second
// piece; both are heard in buffer order.
TEST_P(LockPieces, WrapPastTheEndIntoASecondPiece)
{
    const PcmFormat format = GetParam();
    Make(format);
    // Asks for the whole buffer from its middle on: 48000 bytes up to the end, then 48000 from the
    // start.
    ASSERT_EQ(Lock(kBytes / 2, kBytes), DS_OK);
    EXPECT_EQ(m_firstBytes, kBytes / 2);
    EXPECT_EQ(m_secondBytes, kBytes / 2);
    ASSERT_NE(m_second, nullptr);

    // The second piece is the buffer's first half: 1000 Hz there, 3000 Hz in
    // its second half. Each half lasts 0.25 s in every format used here.
    const std::vector<std::uint8_t> low = ToneSamples(format, 0.25, {1000});
    const std::vector<std::uint8_t> high = ToneSamples(format, 0.25, {3000});
    // The copies below use the tones' own sizes, so these must match the pieces or they would
    // write past them.
    ASSERT_EQ(low.size(), kBytes / 2);
    // The first piece is the buffer's second half, so it takes the tone that is heard last.
    std::memcpy(m_first, high.data(), high.size());
    std::memcpy(m_second, low.data(), low.size());
    ASSERT_EQ(m_buffer->Unlock(m_first, m_firstBytes, m_second, m_secondBytes), DS_OK);

    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal heard = m_device.RenderSeconds(0.5);
    EXPECT_NEAR(DominantFrequency(heard.left.Slice(0.02, 0.2)), 1000, 1);
    EXPECT_NEAR(DominantFrequency(heard.left.Slice(0.27, 0.2)), 3000, 1);
}

// These formats all play 192000 bytes per second, which makes kBytes last 0.5 s; a new one must do
// the same for the test's times to hold. 48000 bytes is also whole frames for each, 16000 of them
// in 24-bit mono.
INSTANTIATE_TEST_SUITE_P(Formats, LockPieces,
                         testing::Values(PcmFormat{1, 96000, 16}, PcmFormat{2, 48000, 16}, PcmFormat{1, 64000, 24}),
                         FormatName);

TEST_F(Locking, FromTheWriteCursorStartsWhereAStoppedBufferStands)
{
    Make({1, 48000, 16});
    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    // 1200 frames of 2 bytes put the cursor near byte 2400.
    m_device.Render(1200);
    ASSERT_EQ(m_buffer->Stop(), DS_OK);

    ASSERT_EQ(Lock(0, kBytes, DSBLOCK_FROMWRITECURSOR), DS_OK);
    EXPECT_EQ(m_firstBytes + m_secondBytes, kBytes);
    EXPECT_EQ(m_firstBytes % 2, 0u);
    // The lock starts at the cursor and covers the whole buffer, so the second piece is what lies
    // before the cursor: about 2400 bytes, or 1200 frames. The margin of 64 frames allows for a
    // position that moves in blocks.
    EXPECT_NEAR(static_cast<double>(m_secondBytes) / 2, 1200, 64);
}

TEST_F(Locking, OneRegionAtATimeAndUnlockMustMatchIt)
{
    Make({2, 48000, 16});
    // Nothing is locked yet, so there is nothing to unlock.
    EXPECT_TRUE(FAILED(m_buffer->Unlock(nullptr, 0, nullptr, 0)));
    ASSERT_EQ(Lock(0, kBytes / 2), DS_OK);
    LPVOID other = nullptr;
    DWORD otherBytes = 0;
    // Refused although the two regions do not overlap. The results go to separate variables so
    // that the first lock's pointers survive for the unlocks below.
    EXPECT_TRUE(FAILED(m_buffer->Lock(kBytes / 2, 4, &other, &otherBytes, nullptr, nullptr, 0)));

    auto* const inside = static_cast<std::uint8_t*>(m_first) + 4;
    // The address lies within the locked region but is not its start. This and the next refusal
    // must leave the lock in place, or the matching unlock after them would fail.
    EXPECT_TRUE(FAILED(m_buffer->Unlock(inside, 4, nullptr, 0)));
    EXPECT_TRUE(FAILED(m_buffer->Unlock(m_first, m_firstBytes + 4, nullptr, 0)));
    EXPECT_EQ(m_buffer->Unlock(m_first, m_firstBytes, nullptr, 0), DS_OK);
    // The matching unlock ended the lock, so repeating it is refused.
    EXPECT_TRUE(FAILED(m_buffer->Unlock(m_first, m_firstBytes, nullptr, 0)));
}

// An unlock of less than was locked keeps only that much.
TEST_F(Locking, UnlockingPartOfTheRegionCommitsThatPart)
{
    const PcmFormat format{2, 48000, 16};
    Make(format);
    ASSERT_EQ(Lock(0, kBytes), DS_OK);
    const std::vector<std::uint8_t> tone = ToneSamples(format, 0.5, {1000});
    ASSERT_EQ(tone.size(), kBytes);
    std::memcpy(m_first, tone.data(), tone.size());
    // The tone was written over all 96000 bytes, but only the first 48000, or 0.25 s, are given
    // back. The rest of the buffer must keep the zeros that Make put there.
    ASSERT_EQ(m_buffer->Unlock(m_first, kBytes / 2, m_second, 0), DS_OK);

    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    const StereoSignal heard = m_device.RenderSeconds(0.5);
    EXPECT_FALSE(IsSilent(heard.left.Slice(0.02, 0.2)));
    EXPECT_TRUE(IsSilent(heard.left.Slice(0.27, 0.2)));
}

// ---- Memory --------------------------------------------------------------

// AddressSanitizer keeps freed memory in quarantine, so resident memory says
// nothing about what the buffer keeps.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kResidentMemoryIsMeaningful = false;
#else
constexpr bool kResidentMemoryIsMeaningful = true;
#endif

// The process's resident memory, in bytes.
double ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    // The kernel reports this line in kB. The six characters of the label are skipped, and stod
    // passes over the blanks and stops at the unit: "VmRSS: 2048 kB" gives 2097152.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    // With no reading the growth comes out as 0, which fails the test's comparison instead of
    // passing it.
    return 0;
}

struct MemoryCase {
    PcmFormat format;
    // What the engine keeps per byte of the program's data.
    double storedPerByte;
};

class Memory : public testing::TestWithParam<MemoryCase> {};

// A filled buffer costs about its data in memory, once: no second copy is
// kept beside the engine's.
TEST_P(Memory, FilledBufferCostsAboutItsDataSize)
{
    if (!kResidentMemoryIsMeaningful)
        GTEST_SKIP() << "resident memory is not measurable under AddressSanitizer";
    const MemoryCase memory = GetParam();
    const OfflineDevice device;
    PCMWAVEFORMAT format = MakePcmWaveFormat(memory.format);
    // 64 MiB, large enough that small allocations elsewhere hardly count: the tolerance of 0.1 per
    // byte is about 6.4 MiB. The size is then cut to whole frames, by 4 bytes for 24-bit stereo.
    constexpr DWORD kDataBytes = 64u << 20;
    const DSBUFFERDESC description =
        MakeBufferDescription(format, kDataBytes - kDataBytes % memory.format.BlockAlign());

    // Taken after the device exists, so that the device's own memory is not charged to the buffer.
    const double before = ResidentBytes();
    IDirectSoundBuffer* made = nullptr;
    ASSERT_EQ(device.Device()->CreateSoundBuffer(&description, &made, nullptr), DS_OK);
    const ComRef<IDirectSoundBuffer> buffer(made);
    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(
        buffer->Lock(0, description.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, DSBLOCK_FROMWRITECURSOR),
        DS_OK);
    // Writing every byte makes the pages resident; memory that is merely reserved would not show
    // in the measurement.
    std::memset(first, 0x11, firstBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);

    // Read after the unlock and while the buffer is still held. A second copy kept beside the
    // engine's would raise a 16-bit buffer from about 1 to about 2 per byte.
    const double grown = ResidentBytes() - before;
    EXPECT_NEAR(grown / description.dwBufferBytes, memory.storedPerByte, 0.1);
}

// 24-bit samples grow from 3 bytes to 4-byte floats, hence 4/3; the 8-bit and 16-bit ones are
// expected to stay at their own size.
INSTANTIATE_TEST_SUITE_P(Formats, Memory,
                         testing::Values(MemoryCase{{1, 44100, 16}, 1.0}, MemoryCase{{2, 44100, 16}, 1.0},
                                         MemoryCase{{1, 22050, 8}, 1.0}, MemoryCase{{2, 48000, 24}, 4.0 / 3}),
                         [](const testing::TestParamInfo<MemoryCase>& info) {
                             return (info.param.format.channels == 2 ? "Stereo" : "Mono") +
                                    std::to_string(info.param.format.bitsPerSample) + "Bit";
                         });

} // namespace
} // namespace dsoundtest
