// A channel longer than one engine buffer holds (8-bit samples kept widened,
// up to 2 GiB of frames) plays its engine buffers one after the other: a
// tone across the join is heard without a gap, and a loop wraps from the
// end of the last buffer to the start of the first.
#include "platform/dsound/al_engine.h"
#include "platform/dsound/sample_layout.h"
#include "platform/dsound/sample_store.h"
#include "platform/dsound/voices.h"

#include "testkit/sound/pcm_tone.h"
#include "testkit/sound/signal_analysis.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace dsoundtest {
namespace {

using namespace testkit;

constexpr DWORD kRate = 22050;
constexpr DWORD kOutputRate = 48000;
constexpr double kHalfSeconds = 0.1;
constexpr DWORD kHalfFrames = static_cast<DWORD>(kHalfSeconds * kRate);

struct JoinCase {
    const char* name;
    bool looping;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.name;
}

class LongChannel : public testing::TestWithParam<JoinCase> {};

TEST_P(LongChannel, PlaysAcrossTheJoinWithoutAGap)
{
    const auto engine = dsound::AlEngine::OpenLoopback(kOutputRate);
    ASSERT_TRUE(engine);
    dsound::SampleLayout layout;
    layout.channels = 1;
    layout.bitsPerSample = 8;
    layout.sampleRate = kRate;
    layout.frames = 0x7FFFFFF0;
    layout.stored = dsound::StoredSample::UnsignedByte;
    layout = layout.Widened();
    ASSERT_EQ(layout.Segments(), 2u);

    std::unique_ptr<dsound::SampleStore> store;
    ASSERT_EQ(dsound::SampleStore::Create(engine->Extensions(), layout, 1, store), DS_OK);
    std::unique_ptr<dsound::Voices> voices;
    ASSERT_EQ(dsound::Voices::Create(*engine, store->ChannelBuffers(0), {}, {}, voices), DS_OK);

    // One tone whose first half ends where the join is and whose second
    // half starts after it.
    const PcmFormat format{1, kRate, 8};
    const std::vector<std::uint8_t> tone = ToneSamples(format, 2 * kHalfSeconds, {1000});
    const DWORD join = GetParam().looping ? layout.frames : layout.SegmentFrames();
    const DWORD after = GetParam().looping ? 0 : join;
    store->Write(join - kHalfFrames, tone.data(), kHalfFrames);
    store->Write(after, tone.data() + kHalfFrames, kHalfFrames);
    voices->StopAt(join - kHalfFrames);
    voices->SetMix(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(voices->Play(GetParam().looping));

    std::vector<std::int16_t> samples(2 * static_cast<std::size_t>(3 * kHalfSeconds * kOutputRate));
    engine->Render(samples.data(), samples.size() / 2);
    const Signal heard = StereoSignal::FromInterleaved16(samples, kOutputRate).left;
    const double before = RmsDb(heard.Slice(0.02, kHalfSeconds - 0.03));
    const double across = RmsDb(heard.Slice(kHalfSeconds - 0.01, 0.02));
    const double past = RmsDb(heard.Slice(kHalfSeconds + 0.01, kHalfSeconds - 0.03));
    EXPECT_GT(before, -20);
    EXPECT_NEAR(across, before, 0.5);
    EXPECT_NEAR(past, before, 0.5);
    EXPECT_NEAR(DominantFrequency(heard.Slice(kHalfSeconds + 0.01, kHalfSeconds - 0.03)), 1000, 5);
    EXPECT_LT(RmsDb(heard.Slice(2 * kHalfSeconds + 0.01, kHalfSeconds - 0.02)), -70);
    EXPECT_TRUE(voices->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Joins, LongChannel,
                         testing::Values(JoinCase{"BetweenEngineBuffers", false},
                                         JoinCase{"LoopingFromTheEndToTheStart", true}),
                         [](const testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

} // namespace
} // namespace dsoundtest
