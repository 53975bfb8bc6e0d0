/*
 * Forwards calls to the wrapped device, running the test's hook just before each buffer is created
 * and answering interface queries with the proxy itself.
 */
#include "tests/reliability/device_proxy.h"

#include <utility>

namespace reliability {

DeviceProxy::DeviceProxy(IDirectSound* device, std::function<void()> beforeCreate)
    : m_pDevice(device)
    , m_beforeCreate(std::move(beforeCreate))
{
}

HRESULT DeviceProxy::QueryInterface(REFIID riid, LPVOID* ppv)
{
    const HRESULT hr = m_pDevice->QueryInterface(riid, ppv);
    if (SUCCEEDED(hr)) {
        // The inner query added a reference to the wrapped device. It is given back, since the
        // caller receives the proxy instead.
        static_cast<IUnknown*>(*ppv)->Release();
        *ppv = static_cast<IDirectSound*>(this);
        AddRef();
    }
    return hr;
}

HRESULT DeviceProxy::SetCooperativeLevel(HWND window, DWORD level)
{
    return m_pDevice->SetCooperativeLevel(window, level);
}

HRESULT DeviceProxy::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown* outer)
{
    if (m_beforeCreate)
        m_beforeCreate();
    return m_pDevice->CreateSoundBuffer(description, buffer, outer);
}

} // namespace reliability
