/*
 * Builds one looping 3D buffer per scene voice on an offline device, then mixes them on demand,
 * block by block, as Render is called. A failing call ends in an exception, so a constructed mixer
 * has every voice placed and playing.
 */
#include "bench/mixing/layer_mixer.h"

#include "dsound/dsound_offline.h"

#include <stdexcept>
#include <string>

namespace bench {

namespace {

void Check(HRESULT hr, const char* what)
{
    // The code is printed as an unsigned decimal, so 0x80004005 reads 2147500037.
    if (FAILED(hr))
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(static_cast<std::uint32_t>(hr)));
}

} // namespace

LayerMixer::LayerMixer(const std::vector<SceneVoice>& scene) : m_device(kMixRate)
{
    for (const SceneVoice& voice : scene) {
        m_buffers.push_back(m_device.CreateBuffer({1, voice.rate, 16}, voice.samples));
        m_3DBuffers.push_back(testkit::Query3D(m_buffers.back().get()));
        if (!m_3DBuffers.back())
            throw std::runtime_error("a document's buffer has no 3D interface");
        auto& sound3D = *m_3DBuffers.back();
        Check(sound3D.SetPosition(voice.position.x, voice.position.y, voice.position.z, DS3D_IMMEDIATE), "SetPosition");
        Check(sound3D.SetVelocity(voice.velocity.x, voice.velocity.y, voice.velocity.z, DS3D_IMMEDIATE), "SetVelocity");
    }
    // A second pass, so that no buffer starts before all of them have their position and velocity.
    for (const auto& buffer : m_buffers)
        Check(buffer->Play(0, 0, DSBPLAY_LOOPING), "Play");
}

void LayerMixer::Render(std::int16_t* out, std::size_t frames)
{
    Check(DirectSoundRenderOffline(m_device.Device(), out, frames), "DirectSoundRenderOffline");
}

} // namespace bench
