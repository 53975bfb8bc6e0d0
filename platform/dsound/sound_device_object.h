// The device: the program's IDirectSound over one AlEngine, which makes the
// secondary buffers. An offline device's engine is a loopback device that
// mixes only when asked to render.
#pragma once

#include "al_engine.h"

#include "dsound.h"

#include <memory>

namespace dsound {

class SoundDeviceObject final : public IDirectSound {
public:
    // Wraps an open engine; *device receives the first reference.
    static HRESULT Create(std::shared_ptr<AlEngine> engine, IDirectSound** device);

    explicit SoundDeviceObject(std::shared_ptr<AlEngine> engine);
    SoundDeviceObject(const SoundDeviceObject&) = delete;
    SoundDeviceObject& operator=(const SoundDeviceObject&) = delete;

    HRESULT QueryInterface(REFIID riid, LPVOID* ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                              IUnknown* outer) override;

    const AlEngine& Engine() const { return *m_engine; }

private:
    ~SoundDeviceObject() override = default;

    std::shared_ptr<AlEngine> m_engine;
    ULONG m_nRefs = 1;
};

} // namespace dsound
