// The layer's own stream on a private PulseAudio server: what its renderer
// makes is heard, and a mixing thread that falls behind makes the stream
// hold more periods, after which stalls of that size leave no gap; where the
// periods are the user's, the stream keeps them.
#include "platform/dsound/pulse_output.h"

#include "testkit/harness/recorder.h"
#include "testkit/harness/recording_measures.h"
#include "testkit/harness/sound_server.h"
#include "testkit/sound/signal_analysis.h"
#include "tests/support/scratch_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace {

using dsound::PulseOutput;

constexpr double kToneHz = 1000;
// A starved mixing thread: every quarter second of sound it stops for
// longer than the layer's own periods hold.
constexpr double kStallEverySeconds = 0.25;
constexpr auto kStall = std::chrono::milliseconds(25);

// A 1 kHz sine at half scale, rendered on libpulse's thread, stalling as a
// starved mixing thread does.
class StallingTone {
public:
    explicit StallingTone(unsigned rate) : m_rate(rate) {}

    void Render(float* out, std::size_t frames)
    {
        for (std::size_t f = 0; f < frames; ++f, ++m_frame) {
            const auto sample = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kToneHz * m_frame / m_rate));
            out[2 * f] = sample;
            out[2 * f + 1] = sample;
        }
        if (m_frame - m_lastStall >= static_cast<std::size_t>(kStallEverySeconds * m_rate)) {
            m_lastStall = m_frame;
            std::this_thread::sleep_for(kStall);
        }
    }

private:
    unsigned m_rate;
    std::size_t m_frame = 0;
    std::size_t m_lastStall = 0;
};

class OwnStream : public testing::Test {
protected:
    void SetUp() override { m_server.ClientEnvironment().SetInThisProcess(); }

    e2e::SoundServer m_server{"dsound_own_stream"};
};

TEST_F(OwnStream, AStarvedMixerMakesTheStreamHoldMoreUnlessThePeriodsAreTheUsers)
{
    struct Case {
        const char* what;
        unsigned maxPeriods;
        bool grows;
    };
    for (const Case& c : {Case{"the layer's own periods", 16, true}, Case{"the user's periods", 4, false}}) {
        SCOPED_TRACE(c.what);
        const auto output = PulseOutput::Open({std::nullopt, 256, 4, c.maxPeriods, true, 0, {}});
        ASSERT_TRUE(output) << "no stream on the private server";
        auto tone = std::make_shared<StallingTone>(output->Rate());
        output->Start([tone](float* out, std::size_t frames) { tone->Render(out, frames); });
        std::this_thread::sleep_for(std::chrono::seconds(4));
        if (!c.grows) {
            EXPECT_EQ(output->Periods(), 4u);
            continue;
        }
        EXPECT_GT(output->Periods(), 4u);

        e2e::Recorder recorder(m_server, testsupport::ScratchPath("own-stream.wav"));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const e2e::Recording heard = recorder.Stop();
        const testkit::StereoSignal signal = e2e::StereoSignalOf(heard).Slice(0.2, 2.6);
        EXPECT_NEAR(testkit::DominantFrequency(signal.left), kToneHz, 2);
        const testkit::Dropouts dropouts = testkit::FindDropouts(signal);
        EXPECT_EQ(dropouts.count, 0) << "longest " << dropouts.longestSeconds * 1000 << " ms";
    }
}

} // namespace
