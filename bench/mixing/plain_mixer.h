// The practical limit: the same scene mixed by a plain stereo mixer of the
// benchmark's own, single-threaded and written to be fast, with the same
// voicing per buffer as the layer asks of the engine: the layer's channel
// gains and Doppler pitch, each mono 16-bit buffer looping and resampled to
// 48 kHz by linear interpolation, summed in floats and written as 16-bit.
// No engine, no locks, no per-source state beyond a position: what one core
// can do at best with this voicing.
#pragma once

#include "bench/mixing/offline_mixer.h"
#include "bench/mixing/voice_scene.h"

#include <cstdint>
#include <vector>

namespace bench {

class PlainMixer final : public OfflineMixer {
public:
    explicit PlainMixer(const std::vector<SceneVoice>& scene);

    void Render(std::int16_t* out, std::size_t frames) override;
    int Sources() const override { return static_cast<int>(m_voices.size()); }

private:
    struct Voice {
        // The samples, with the first repeated after the last so that the
        // interpolation at the loop's end reads no further than the array.
        std::vector<std::int16_t> samples;
        std::uint64_t length = 0;   // frames in the loop, as 32.32 fixed point
        std::uint64_t position = 0; // 32.32 fixed point
        std::uint64_t step = 0;     // source frames per output frame, 32.32
        float left = 1.0f;
        float right = 1.0f;
    };

    void MixBlock(std::size_t frames);
    void MixVoice(Voice& voice, std::size_t frames);

    std::vector<Voice> m_voices;
    std::vector<float> m_widened;
    std::vector<float> m_left;
    std::vector<float> m_right;
};

} // namespace bench
