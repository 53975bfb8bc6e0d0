/*
 * Implements the program's sound device as a COM object that counts its own references and holds a
 * shared output connection. Create wraps an engine in that connection and hands out the first
 * reference. CreateSoundBuffer checks the request first, then takes the connection's lock, gets
 * the current engine and passes both engine and connection to the new buffer.
 */
#include "sound_device_object.h"

#include "interface_ids.h"
#include "sample_layout.h"
#include "sound_buffer_object.h"

#include <new>

namespace dsound {

namespace {

// DSSCL_NORMAL, PRIORITY, EXCLUSIVE and WRITEPRIMARY: all share the device
// the same way here.
constexpr DWORD kHighestCooperativeLevel = 4;

} // namespace

HRESULT SoundDeviceObject::Create(std::shared_ptr<AlEngine> engine, bool reopensDefault, IDirectSound** device)
{
    auto output = std::make_shared<OutputConnection>(std::move(engine), reopensDefault);
    // A COM object owns itself through its reference count.
    auto* object = new (std::nothrow) SoundDeviceObject(std::move(output));
    // On this failure *device is left unwritten.
    if (!object)
        return DSERR_OUTOFMEMORY;
    *device = object;
    return DS_OK;
}

SoundDeviceObject::SoundDeviceObject(std::shared_ptr<OutputConnection> output) : m_output(std::move(output)) {}

HRESULT SoundDeviceObject::QueryInterface(REFIID riid, LPVOID* ppv)
{
    // The result is nulled before the interface is looked up, so a refused one leaves null behind.
    if (!ppv)
        return DSERR_INVALIDPARAM;
    *ppv = nullptr;
    if (riid != kIidUnknown && riid != kIidDirectSound)
        return DSERR_NOINTERFACE;
    *ppv = static_cast<IDirectSound*>(this);
    AddRef();
    return DS_OK;
}

ULONG SoundDeviceObject::AddRef()
{
    return ++m_nRefs;
}

ULONG SoundDeviceObject::Release()
{
    // Kept in a local because the member is gone once the object deletes itself.
    const ULONG remaining = --m_nRefs;
    if (remaining == 0)
        delete this;
    return remaining;
}

HRESULT SoundDeviceObject::SetCooperativeLevel(HWND window, DWORD level)
{
    // The level is only checked, not kept: 5 is refused, and 1 to 4 all have the same effect.
    if (!window || level < DSSCL_NORMAL || level > kHighestCooperativeLevel)
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT SoundDeviceObject::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                             IUnknown* outer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    // An outer object is refused, so buffers cannot be aggregated.
    if (!description || outer)
        return DSERR_INVALIDPARAM;
    SampleLayout layout;
    const HRESULT hr = DescribeBuffer(*description, layout);
    if (FAILED(hr))
        return hr;
    // Held until the buffer has been created, so that finding the engine and using it are one step
    // under the lock.
    const std::lock_guard lock(m_output->Lock());
    auto engine = m_output->Current();
    if (!engine)
        return DSERR_NODRIVER;
    return SoundBufferObject::Create(std::move(engine), m_output, layout, description->dwFlags, buffer);
}

} // namespace dsound
