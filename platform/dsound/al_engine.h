// One open OpenAL Soft output: the device, its context with this layer's
// settings (HRTF, distance attenuation and Doppler off, since this layer
// computes DirectSound's own gains and pitch), and the extension entry points.
// The device object and every buffer made on it share it, so the engine
// lives as long as anything that plays through it.
#pragma once

#include "al_extensions.h"

#include "wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dsound {

class AlEngine {
public:
    // The system's default playback device; null when none can be opened.
    static std::shared_ptr<AlEngine> OpenDefault();
    // A loopback device mixing 16-bit stereo at sampleRate into memory on
    // request; null when the rate is refused.
    static std::shared_ptr<AlEngine> OpenLoopback(DWORD sampleRate);

    AlEngine(ALCdevice* device, ALCcontext* context, const AlExtensions& extensions, bool loopback);
    ~AlEngine();
    AlEngine(const AlEngine&) = delete;
    AlEngine& operator=(const AlEngine&) = delete;

    // Makes this engine's context the one OpenAL calls act on.
    void MakeCurrent() const;
    // False once the output device has gone away.
    bool IsConnected() const;
    bool IsLoopback() const { return m_bLoopback; }
    const AlExtensions& Extensions() const { return m_extensions; }

    // Mixes the next `frames` frames (interleaved left, right) of a loopback
    // engine.
    void Render(std::int16_t* out, std::size_t frames) const;

private:
    ALCdevice* m_pDevice;
    ALCcontext* m_pContext;
    AlExtensions m_extensions;
    bool m_bLoopback;
};

} // namespace dsound
