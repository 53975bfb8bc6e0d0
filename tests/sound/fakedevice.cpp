/*
 * Stands in for a DirectSound device without making sound. The device creates and owns the
 * buffers, each buffer holds its own 3D interface, and all of them write their calls to the
 * device's one log. Before acting, the main buffer calls ask the device whether that call is set
 * to fail, so a test can steer each error path. Calls are logged before that question, so failed
 * ones appear in the log too.
 */
#include "tests/sound/fakedevice.h"

#include <algorithm>

namespace soundtest {

HRESULT Fake3DBuffer::QueryInterface(REFIID, LPVOID*)
{
    return DSERR_NOINTERFACE;
}
ULONG Fake3DBuffer::AddRef()
{
    return ++m_nRefs;
}
ULONG Fake3DBuffer::Release()
{
    m_device.Log("Release 3D");
    // Only counts: the object is a member of its sound buffer and lives as long as that does,
    // whatever the count reaches.
    return --m_nRefs;
}
HRESULT Fake3DBuffer::GetPosition(D3DVECTOR* position)
{
    *position = {};
    return DS_OK;
}
HRESULT Fake3DBuffer::SetPosition(float, float, float, DWORD)
{
    return DS_OK;
}
HRESULT Fake3DBuffer::GetVelocity(D3DVECTOR* velocity)
{
    *velocity = {};
    return DS_OK;
}
HRESULT Fake3DBuffer::SetVelocity(float, float, float, DWORD)
{
    return DS_OK;
}

FakeSoundBuffer::FakeSoundBuffer(FakeDirectSound& device, DWORD dwBytes)
    : m_data(dwBytes)
    , m_3DBuffer(device)
    , m_device(device)
{
}

HRESULT FakeSoundBuffer::QueryInterface(REFIID riid, LPVOID* ppv)
{
    m_device.Log("QueryInterface");
    // Any interface but the 3D one is refused as well, and on refusal the caller's pointer is left
    // untouched.
    if (m_device.Fails(Call::QueryInterface) || !(riid == IID_IDirectSound3DBuffer))
        return DSERR_NOINTERFACE;
    // The reference handed out is counted on the 3D interface, so the caller must release that and
    // not the sound buffer.
    m_3DBuffer.AddRef();
    *ppv = static_cast<IDirectSound3DBuffer*>(&m_3DBuffer);
    return DS_OK;
}

ULONG FakeSoundBuffer::AddRef()
{
    return ++m_nRefs;
}

ULONG FakeSoundBuffer::Release()
{
    m_device.Log("Release buffer");
    // Never deletes; the device's list owns the buffer, so it outlives its last reference.
    return --m_nRefs;
}

HRESULT FakeSoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, DWORD* audioBytes1, LPVOID* audioPtr2,
                              DWORD* audioBytes2, DWORD flags)
{
    m_device.Log("Lock(" + std::to_string(offset) + "," + std::to_string(bytes) + "," + std::to_string(flags) + ")");
    const auto size = static_cast<DWORD>(m_data.size());
    if (m_device.Fails(Call::Lock) || bytes > size)
        return DSERR_INVALIDPARAM;
    // With the flag set the offset is ignored and the device's write cursor, shared by its
    // buffers, is used.
    const DWORD start = (flags & DSBLOCK_FROMWRITECURSOR) ? m_device.m_dwWriteCursor : offset;
    // The buffer is circular, so a range past the end comes back in two parts. With 100 bytes, a
    // start of 80 and a request for 50, the first part is 20 bytes at 80 and the second is 30 at
    // 0. Without a wrap the second is null and 0.
    const DWORD first = std::min(bytes, size - start);
    *audioPtr1 = m_data.data() + start;
    *audioBytes1 = first;
    *audioPtr2 = bytes > first ? m_data.data() : nullptr;
    *audioBytes2 = bytes - first;
    return DS_OK;
}

HRESULT FakeSoundBuffer::Unlock(LPVOID, DWORD audioBytes1, LPVOID, DWORD audioBytes2)
{
    // The pointers are ignored, but the two sizes are logged so they can be compared with what
    // Lock gave out.
    m_device.Log("Unlock(" + std::to_string(audioBytes1) + "," + std::to_string(audioBytes2) + ")");
    return m_device.Fails(Call::Unlock) ? DSERR_INVALIDPARAM : DS_OK;
}

HRESULT FakeSoundBuffer::GetStatus(DWORD* status)
{
    m_device.Log("GetStatus");
    if (m_device.Fails(Call::GetStatus))
        return DSERR_GENERIC;
    *status = m_dwStatus;
    return DS_OK;
}

HRESULT FakeSoundBuffer::Play(DWORD, DWORD, DWORD flags)
{
    m_device.Log("Play(" + std::to_string(flags) + ")");
    if (m_device.Fails(Call::Play))
        return DSERR_GENERIC;
    // The playing state is only a flag: no time passes here, so a sound that does not loop stays
    // playing too until Stop clears it.
    m_dwStatus = DSBSTATUS_PLAYING | ((flags & DSBPLAY_LOOPING) ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT FakeSoundBuffer::Stop()
{
    m_device.Log("Stop");
    if (m_device.Fails(Call::Stop))
        return DSERR_GENERIC;
    m_dwStatus = 0;
    return DS_OK;
}

HRESULT FakeSoundBuffer::GetVolume(LONG* volume)
{
    *volume = 0;
    return DS_OK;
}
// Accepted but not stored, so GetVolume still reports 0, which is full volume in DirectSound. Pan
// behaves the same way, with 0 as the centre.
HRESULT FakeSoundBuffer::SetVolume(LONG)
{
    return DS_OK;
}
HRESULT FakeSoundBuffer::GetPan(LONG* pan)
{
    *pan = 0;
    return DS_OK;
}
HRESULT FakeSoundBuffer::SetPan(LONG)
{
    return DS_OK;
}

HRESULT FakeDirectSound::QueryInterface(REFIID, LPVOID*)
{
    return DSERR_NOINTERFACE;
}
// The device does not count references; AddRef and Release report 1 and free nothing.
ULONG FakeDirectSound::AddRef()
{
    return 1;
}
ULONG FakeDirectSound::Release()
{
    return 1;
}
HRESULT FakeDirectSound::SetCooperativeLevel(HWND, DWORD)
{
    return DS_OK;
}

HRESULT FakeDirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown*)
{
    Log("CreateSoundBuffer");
    // Recorded before the request can be refused, so a refused description can be inspected as
    // well. The format is copied on its own because the description only points to the caller's;
    // without one, the previous format stays.
    m_lastDescription = *description;
    if (description->lpwfxFormat)
        m_lastFormat = *description->lpwfxFormat;
    if (Fails(Call::CreateSoundBuffer) || description->dwBufferBytes > kMaxBufferBytes)
        return DSERR_INVALIDPARAM;
    // Each buffer is allocated separately, so the pointer handed out stays valid as the list
    // grows.
    m_buffers.push_back(std::make_unique<FakeSoundBuffer>(*this, description->dwBufferBytes));
    *buffer = m_buffers.back().get();
    return DS_OK;
}

} // namespace soundtest
