// The device: the program's IDirectSound over its output connection, whose
// engine makes the secondary buffers. An offline device's engine is a
// loopback device that mixes only when asked to render.
#pragma once

#include "output_connection.h"

#include "dsound/dsound.h"

#include <memory>

namespace dsound {

class SoundDeviceObject final : public IDirectSound {
public:
    // Wraps an open engine; *device receives the first reference.
    // `reopensDefault`: the engine is the default output, to be opened again
    // after it was lost.
    static HRESULT Create(std::shared_ptr<AlEngine> engine, bool reopensDefault, IDirectSound** device);

    explicit SoundDeviceObject(std::shared_ptr<OutputConnection> output);
    SoundDeviceObject(const SoundDeviceObject&) = delete;
    SoundDeviceObject& operator=(const SoundDeviceObject&) = delete;

    HRESULT QueryInterface(REFIID riid, LPVOID* ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown* outer) override;

    const AlEngine& Engine() const { return m_output->Engine(); }

private:
    ~SoundDeviceObject() override = default;

    std::shared_ptr<OutputConnection> m_output;
    ULONG m_nRefs = 1;
};

} // namespace dsound
