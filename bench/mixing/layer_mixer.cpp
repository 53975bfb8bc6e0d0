#include "layer_mixer.h"

#include "dsound_offline.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// What documents ask for: 3D, frequency, pan and volume control.
constexpr DWORD kDocumentFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

void Check(HRESULT hr, const char* what)
{
    if (FAILED(hr))
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(static_cast<std::uint32_t>(hr)));
}

PCMWAVEFORMAT MonoFormat()
{
    PCMWAVEFORMAT format{};
    format.wf.wFormatTag = WAVE_FORMAT_PCM;
    format.wf.nChannels = 1;
    format.wf.nSamplesPerSec = kVoiceRate;
    format.wf.nBlockAlign = 2;
    format.wf.nAvgBytesPerSec = 2 * kVoiceRate;
    format.wBitsPerSample = 16;
    return format;
}

ComRef<IDirectSoundBuffer> MakeBuffer(IDirectSound& device, const std::vector<std::uint8_t>& samples)
{
    PCMWAVEFORMAT format = MonoFormat();
    DSBUFFERDESC description{};
    description.dwSize = DSBUFFERDESC_SIZE;
    description.dwFlags = kDocumentFlags;
    description.dwBufferBytes = static_cast<DWORD>(samples.size());
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* made = nullptr;
    Check(device.CreateSoundBuffer(&description, &made, nullptr), "CreateSoundBuffer");
    ComRef<IDirectSoundBuffer> buffer(made);

    LPVOID first = nullptr;
    LPVOID second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    Check(buffer->Lock(0, description.dwBufferBytes, &first, &firstBytes, &second, &secondBytes,
                       DSBLOCK_FROMWRITECURSOR),
          "Lock");
    std::memcpy(first, samples.data(), firstBytes);
    if (secondBytes > 0)
        std::memcpy(second, samples.data() + firstBytes, secondBytes);
    Check(buffer->Unlock(first, firstBytes, second, secondBytes), "Unlock");
    return buffer;
}

} // namespace

LayerMixer::LayerMixer(const std::vector<SceneVoice>& scene)
{
    IDirectSound* device = nullptr;
    Check(DirectSoundCreateOffline(kMixRate, &device), "DirectSoundCreateOffline");
    m_device.reset(device);

    for (const SceneVoice& voice : scene) {
        m_buffers.push_back(MakeBuffer(*m_device, voice.samples));
        LPVOID found = nullptr;
        Check(m_buffers.back()->QueryInterface(IID_IDirectSound3DBuffer, &found), "QueryInterface 3D");
        m_3DBuffers.emplace_back(static_cast<IDirectSound3DBuffer*>(found));
        auto& sound3D = *m_3DBuffers.back();
        Check(sound3D.SetPosition(voice.position.x, voice.position.y, voice.position.z, DS3D_IMMEDIATE),
              "SetPosition");
        Check(sound3D.SetVelocity(voice.velocity.x, voice.velocity.y, voice.velocity.z, DS3D_IMMEDIATE),
              "SetVelocity");
    }
    for (const auto& buffer : m_buffers)
        Check(buffer->Play(0, 0, DSBPLAY_LOOPING), "Play");
}

void LayerMixer::Render(std::int16_t* out, std::size_t frames)
{
    Check(DirectSoundRenderOffline(m_device.get(), out, frames), "DirectSoundRenderOffline");
}

} // namespace bench
