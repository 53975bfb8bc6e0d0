#include "bench/mixing/plain_mixer.h"

#include "platform/dsound/mix_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace bench {

namespace {

constexpr int kFractionBits = 32;
constexpr double kFixedOne = 4294967296.0;
// Blocks of this many frames at most: the accumulators stay in the first
// level cache.
constexpr std::size_t kBlockFrames = 256;
// Within a run, positions keep 16 fractional bits: a block's reach (at most
// twice its frames) fits 32 bits.
constexpr int kRunFractionBits = 16;
constexpr int kShift = kFractionBits - kRunFractionBits;
constexpr std::uint32_t kRunFractionMask = (1u << kRunFractionBits) - 1;
constexpr float kRunFractionScale = 1.0f / (1u << kRunFractionBits);
// Source frames per output frame stay below this: Doppler at most doubles
// the pitch, and the scene's buffers are below the output's rate.
constexpr double kMostStep = 2.0;
// The most samples a block reads, the last one's neighbour included.
constexpr auto kMostRead = static_cast<std::size_t>(kMostStep * kBlockFrames) + 2;

std::uint64_t ToFixed(double value)
{
    return static_cast<std::uint64_t>(std::llround(value * kFixedOne));
}

} // namespace

PlainMixer::PlainMixer(const std::vector<SceneVoice>& scene)
    : m_widened(kMostRead)
    , m_left(kBlockFrames)
    , m_right(kBlockFrames)
{
    m_voices.reserve(scene.size());
    for (const SceneVoice& sceneVoice : scene) {
        const dsound::SpatialMix mix = dsound::Spatialize(sceneVoice.position, sceneVoice.velocity);
        Voice voice;
        const std::size_t frames = sceneVoice.samples.size() / sizeof(std::int16_t);
        voice.samples.resize(frames + 1);
        std::memcpy(voice.samples.data(), sceneVoice.samples.data(), frames * sizeof(std::int16_t));
        voice.samples[frames] = voice.samples[0];
        voice.length = static_cast<std::uint64_t>(frames) << kFractionBits;
        const double step = static_cast<double>(mix.pitch) * sceneVoice.rate / kMixRate;
        if (step >= kMostStep)
            throw std::runtime_error("the plain mixer takes no buffer above the output's rate");
        voice.step = ToFixed(step);
        voice.left = mix.gains.left / 32768.0f;
        voice.right = mix.gains.right / 32768.0f;
        m_voices.push_back(std::move(voice));
    }
}

// Adds `frames` frames of the voice to the accumulators, looping: in runs
// that never cross the loop's end. Each run first widens the samples it
// reads to floats, then interpolates and adds to both channels in one loop
// over contiguous output, positions counted in 32-bit fixed point from the
// run's first sample (no conversion from float to integer per frame).
void PlainMixer::MixVoice(Voice& voice, std::size_t frames)
{
    const std::int16_t* samples = voice.samples.data();
    const float gainLeft = voice.left;
    const float gainRight = voice.right;
    std::size_t done = 0;
    while (done < frames) {
        const std::uint64_t remaining = voice.length - voice.position;
        const auto beforeEnd = static_cast<std::size_t>((remaining + voice.step - 1) / voice.step);
        const std::size_t run = std::min(frames - done, beforeEnd);
        const std::int16_t* base = samples + (voice.position >> kFractionBits);
        const auto start = static_cast<std::uint32_t>((voice.position & 0xFFFFFFFFu) >> kShift);
        const auto step = static_cast<std::uint32_t>(voice.step >> kShift);
        const std::size_t read = ((start + (run - 1) * std::size_t{step}) >> kRunFractionBits) + 2;
        float* widened = m_widened.data();
        for (std::size_t i = 0; i < read; ++i)
            widened[i] = base[i];
        float* left = m_left.data() + done;
        float* right = m_right.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            const std::uint32_t at = start + static_cast<std::uint32_t>(i) * step;
            const std::uint32_t whole = at >> kRunFractionBits;
            const float fraction = static_cast<float>(at & kRunFractionMask) * kRunFractionScale;
            const float a = widened[whole];
            const float b = widened[whole + 1];
            const float sample = a + fraction * (b - a);
            left[i] += gainLeft * sample;
            right[i] += gainRight * sample;
        }
        voice.position += run * voice.step;
        if (voice.position >= voice.length)
            voice.position -= voice.length;
        done += run;
    }
}

void PlainMixer::MixBlock(std::size_t frames)
{
    std::fill_n(m_left.data(), frames, 0.0f);
    std::fill_n(m_right.data(), frames, 0.0f);
    for (Voice& voice : m_voices)
        MixVoice(voice, frames);
}

void PlainMixer::Render(std::int16_t* out, std::size_t frames)
{
    for (std::size_t done = 0; done < frames; done += kBlockFrames) {
        const std::size_t block = std::min(kBlockFrames, frames - done);
        MixBlock(block);
        std::int16_t* blockOut = out + 2 * done;
        for (std::size_t i = 0; i < block; ++i) {
            blockOut[2 * i] = static_cast<std::int16_t>(std::clamp(m_left[i] * 32768.0f, -32768.0f, 32767.0f));
            blockOut[2 * i + 1] = static_cast<std::int16_t>(std::clamp(m_right[i] * 32768.0f, -32768.0f, 32767.0f));
        }
    }
}

} // namespace bench
