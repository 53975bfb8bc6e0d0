// The sound device opened offline for tests and benchmarks: make buffers from sample bytes,
// render what the device plays into memory, and measure it with
// signal_analysis.h.
//
//   OfflineDevice device;                       // 48 kHz stereo
//   auto buffer = device.CreateBuffer({1, 44100, 16}, ToneSamples({1, 44100, 16}, 1.0, {1000}));
//   buffer->Play(0, 0, 0);
//   StereoSignal heard = device.RenderSeconds(0.5);
//   RmsDb(heard.left), DominantFrequency(heard.right), OnsetSeconds(heard.left)
#pragma once

#include "dsound/dsound_ref.h"
#include "testkit/sound/pcm_tone.h"
#include "testkit/sound/signal_analysis.h"

#include "dsound/dsound.h"
#include "dsound/dsound_ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testkit {

// All four controls, as the program asks for them.
constexpr DWORD kAllControls = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// A description of a buffer of `bytes` in `format`; `format` must outlive it.
DSBUFFERDESC MakeBufferDescription(PCMWAVEFORMAT& format, DWORD bytes, DWORD flags = kAllControls);

// The buffer's 3D interface, or null when it has none.
ComRef<IDirectSound3DBuffer> Query3D(IDirectSoundBuffer* buffer);

// A stopped buffer on `device` in `format` holding exactly `samples`,
// written through Lock and Unlock; throws when the device refuses it.
ComRef<IDirectSoundBuffer> CreateFilledBuffer(IDirectSound* device, const PcmFormat& format,
                                              const std::vector<std::uint8_t>& samples, DWORD flags = kAllControls);
// The same for any format record (an IEEE float one, or the Format member of
// a WAVEFORMATEXTENSIBLE).
ComRef<IDirectSoundBuffer> CreateFilledBuffer(IDirectSound* device, PCMWAVEFORMAT& record,
                                              const std::vector<std::uint8_t>& samples, DWORD flags = kAllControls);

class OfflineDevice {
public:
    // Opens the offline device; throws when it cannot be opened.
    explicit OfflineDevice(DWORD sampleRate = 48000);

    IDirectSound* Device() const { return m_device.get(); }
    DWORD SampleRate() const { return m_dwSampleRate; }

    // CreateFilledBuffer on this device.
    ComRef<IDirectSoundBuffer> CreateBuffer(const PcmFormat& format, const std::vector<std::uint8_t>& samples,
                                            DWORD flags = kAllControls) const
    {
        return CreateFilledBuffer(m_device.get(), format, samples, flags);
    }

    // Mixes the next frames and returns them.
    StereoSignal Render(std::size_t frames) const;
    StereoSignal RenderSeconds(double seconds) const;

private:
    ComRef<IDirectSound> m_device;
    DWORD m_dwSampleRate;
};

} // namespace testkit
