#include "bench/mixing/plain_mixer.h"

#include "platform/dsound/mix_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bench {

namespace {

constexpr int kFractionBits = 32;
constexpr double kFixedOne = 4294967296.0;
// Blocks of this many frames at most: the accumulators stay in the first
// level cache.
constexpr std::size_t kBlockFrames = 256;

std::uint64_t ToFixed(double value)
{
    return static_cast<std::uint64_t>(std::llround(value * kFixedOne));
}

} // namespace

PlainMixer::PlainMixer(const std::vector<SceneVoice>& scene) : m_left(kBlockFrames), m_right(kBlockFrames)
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
        voice.step = ToFixed(static_cast<double>(mix.pitch) * sceneVoice.rate / kMixRate);
        voice.left = mix.gains.left / 32768.0f;
        voice.right = mix.gains.right / 32768.0f;
        m_voices.push_back(std::move(voice));
    }
}

// Adds `frames` frames of the voice to the accumulators, looping: in runs
// that never cross the loop's end, each one plain loop over contiguous
// output that interpolates and adds to both channels at once.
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
        const float start = static_cast<float>(voice.position & 0xFFFFFFFFu) * static_cast<float>(1.0 / kFixedOne);
        const float step = static_cast<float>(static_cast<double>(voice.step) * (1.0 / kFixedOne));
        float* left = m_left.data() + done;
        float* right = m_right.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            const float at = start + static_cast<float>(i) * step;
            const auto whole = static_cast<int>(at);
            const float fraction = at - static_cast<float>(whole);
            const float a = base[whole];
            const float b = base[whole + 1];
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
