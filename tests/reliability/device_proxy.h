// A sound device that passes every call on to another, and lets a test act
// at the moment a buffer is asked for: after the sound buffer read the
// header and before it reads the samples.
#pragma once

#include "dsound/dsound.h"

#include <functional>

namespace reliability {

class DeviceProxy : public IDirectSound {
public:
    DeviceProxy(IDirectSound* device, std::function<void()> beforeCreate);
    ~DeviceProxy() override = default;
    DeviceProxy(const DeviceProxy&) = delete;
    DeviceProxy& operator=(const DeviceProxy&) = delete;

    // The test owns the proxy: references are counted but never delete it.
    HRESULT QueryInterface(REFIID riid, LPVOID* ppv) override;
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override { return --m_nRefs; }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown* outer) override;

private:
    IDirectSound* m_pDevice;
    std::function<void()> m_beforeCreate;
    ULONG m_nRefs = 1;
};

} // namespace reliability
