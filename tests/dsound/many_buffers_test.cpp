// Any number of buffers: ten thousand small ones made at once, all playing
// together, each heard in the mix.
#include "tests/dsound/listening.h"

namespace dsoundtest {
namespace {

constexpr int kBuffers = 10000;
// Each buffer 80 dB down: ten thousand in phase add up to the tone itself.
constexpr LONG kEachVolume = -8000;

TEST(ManyBuffers, TenThousandAreMadeAndAllPlayInTheMix)
{
    const OfflineDevice device;
    const PcmFormat format{1, 48000, 16};
    const auto samples = ToneSamples(format, 0.1, {1000});
    std::vector<ComRef<IDirectSoundBuffer>> buffers;
    for (int i = 0; i < kBuffers; ++i) {
        buffers.push_back(device.CreateBuffer(format, samples, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN));
        ASSERT_EQ(buffers.back()->SetVolume(kEachVolume), DS_OK);
    }
    for (const auto& buffer : buffers)
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::size_t playing = 0;
    for (const auto& buffer : buffers)
        playing += Status(buffer.get()) == (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(playing, buffers.size());

    const StereoSignal heard = device.RenderSeconds(0.2).Slice(0.05, 0.1);
    ExpectLevel(heard.left, kToneDb, 0.1, "left");
    ExpectLevel(heard.right, kToneDb, 0.1, "right");
}

} // namespace
} // namespace dsoundtest
