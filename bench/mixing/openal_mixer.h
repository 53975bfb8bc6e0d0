// The baseline: the same scene mixed straight through OpenAL Soft, on a
// loopback device of its own opened with the same context attributes as the
// program's sound layer (HRTF off, as many mono sources as it asks for, 48 kHz
// 16-bit stereo) and the engine's default resampler, as the layer uses it.
//
// Two ways to voice each sound:
//  - AsTheLayerDoes: one source per (mono) sound, placed beside the
//    listener's head where the engine's panning gives the channel gains the
//    layer computes, with distance attenuation and OpenAL's Doppler off and
//    the layer's Doppler pitch. The same engine work as the layer, minus the
//    layer.
//  - OneSpatialSource: one source per sound at its 3D position with its
//    velocity, OpenAL's own distance model and Doppler. What the mix would
//    cost if the engine did the 3D work itself with one source per sound.
//
// Each source mixes with the engine's default resampler, or with the one
// named (its name as the engine gives it, e.g. "Linear"), set per source.
#pragma once

#include "bench/mixing/offline_mixer.h"
#include "bench/mixing/voice_scene.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

namespace bench {

enum class Voicing { AsTheLayerDoes, OneSpatialSource };

class OpenAlMixer final : public OfflineMixer {
public:
    OpenAlMixer(const std::vector<SceneVoice>& scene, Voicing voicing, const std::string& resampler = {});
    ~OpenAlMixer() override;
    OpenAlMixer(const OpenAlMixer&) = delete;
    OpenAlMixer& operator=(const OpenAlMixer&) = delete;

    void Render(std::int16_t* out, std::size_t frames) override;
    int Sources() const override { return static_cast<int>(m_sources.size()); }

    // The name of the resampler every source mixes with.
    std::string ResamplerName() const;

private:
    void AddLayerLikeVoices(const SceneVoice& voice, ALuint buffer);
    void AddSpatialVoice(const SceneVoice& voice, ALuint buffer);
    void UseResampler(const std::string& name);

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    std::vector<ALuint> m_buffers;
    std::vector<ALuint> m_sources;
};

} // namespace bench
