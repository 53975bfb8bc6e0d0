// A short tone in a long 8-bit buffer, the rest never written: the rest
// plays as silence for the buffer's whole length, however the engine keeps
// it. The tone keeps its level, the silence after it has no offset, a loop
// comes round at the full length, and a stopped buffer resumes in the
// silence and plays what was written there meanwhile.
#include "tests/dsound/listening.h"

#include <cstring>
#include <string>

namespace dsoundtest {
namespace {

constexpr DWORD kRate = 200000;
// Far more silence than samples: 6.55 s, of which 0.1 s is the tone.
constexpr DWORD kFrames = 1310720;
constexpr double kSeconds = static_cast<double>(kFrames) / kRate;
constexpr double kToneSeconds = 0.1;

class OwedSilence : public testing::TestWithParam<WORD> {
protected:
    void SetUp() override
    {
        PCMWAVEFORMAT wave = MakePcmWaveFormat(m_format);
        const DSBUFFERDESC description =
            MakeBufferDescription(wave, kFrames * m_format.BlockAlign(), DSBCAPS_CTRLVOLUME);
        IDirectSoundBuffer* made = nullptr;
        ASSERT_EQ(m_device.Device()->CreateSoundBuffer(&description, &made, nullptr), DS_OK);
        m_buffer.reset(made);
        WriteTone(0);
    }

    void WriteTone(double atSeconds)
    {
        const std::vector<std::uint8_t> tone = ToneSamples(m_format, kToneSeconds, {1000, 1500});
        const auto offset = static_cast<DWORD>(std::lround(atSeconds * kRate)) * m_format.BlockAlign();
        LPVOID first = nullptr, second = nullptr;
        DWORD firstBytes = 0, secondBytes = 0;
        ASSERT_EQ(
            m_buffer->Lock(offset, static_cast<DWORD>(tone.size()), &first, &firstBytes, &second, &secondBytes, 0),
            DS_OK);
        std::memcpy(first, tone.data(), firstBytes);
        ASSERT_EQ(m_buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
    }

    void ExpectTone(const StereoSignal& heard, double atSeconds)
    {
        SCOPED_TRACE("tone at " + std::to_string(atSeconds));
        const StereoSignal tone = heard.Slice(atSeconds + 0.02, kToneSeconds - 0.04);
        EXPECT_NEAR(RmsDb(tone.left), kToneDb, 0.3);
        EXPECT_NEAR(RmsDb(tone.right), kToneDb, 0.3);
        EXPECT_NEAR(DominantFrequency(tone.right), m_format.channels == 2 ? 1500 : 1000, 2);
    }

    static void ExpectSilence(const StereoSignal& heard, double fromSeconds, double toSeconds)
    {
        SCOPED_TRACE("silence from " + std::to_string(fromSeconds));
        const StereoSignal silence = heard.Slice(fromSeconds, toSeconds - fromSeconds);
        EXPECT_TRUE(IsSilent(silence.left));
        EXPECT_TRUE(IsSilent(silence.right));
    }

    PcmFormat m_format{GetParam(), kRate, 8};
    OfflineDevice m_device;
    ComRef<IDirectSoundBuffer> m_buffer;
};

TEST_P(OwedSilence, LoopComesRoundAtTheFullLengthThroughSilence)
{
    ASSERT_EQ(m_buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const StereoSignal heard = m_device.RenderSeconds(kSeconds + kToneSeconds + 0.05);

    ExpectTone(heard, 0);
    // From 2 ms after the tone's last sample: no offset left where it ends.
    ExpectSilence(heard, kToneSeconds + 0.002, kSeconds - 0.002);
    ExpectTone(heard, kSeconds);
    EXPECT_NEAR(OnsetSeconds(heard.left.Slice(kSeconds - 0.05, 0.1)).value_or(-1), 0.05, 0.002);
}

TEST_P(OwedSilence, OneShotResumesInTheSilenceAndEndsAtTheFullLength)
{
    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);
    ExpectSilence(m_device.RenderSeconds(1.0), kToneSeconds + 0.002, 1.0);
    ASSERT_EQ(m_buffer->Stop(), DS_OK);
    WriteTone(2.0);
    ASSERT_EQ(m_buffer->Play(0, 0, 0), DS_OK);

    const StereoSignal heard = m_device.RenderSeconds(kSeconds - 1.0 - 0.05);
    ExpectSilence(heard, 0, 1.0 - 0.01);
    ExpectTone(heard, 1.0);
    ExpectSilence(heard, 1.0 + kToneSeconds + 0.002, kSeconds - 1.0 - 0.05);
    EXPECT_EQ(Status(m_buffer.get()), DSBSTATUS_PLAYING);
    m_device.RenderSeconds(0.1);
    EXPECT_EQ(Status(m_buffer.get()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Channels, OwedSilence, testing::Values(WORD{1}, WORD{2}),
                         [](const testing::TestParamInfo<WORD>& info) {
                             return std::string(info.param == 2 ? "Stereo" : "Mono");
                         });

} // namespace
} // namespace dsoundtest
