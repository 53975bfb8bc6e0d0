/*
 * Creates sound buffers filled with given bytes and renders an offline device's output into
 * memory. OfflineDevice owns the device; a buffer is created, locked, filled and unlocked on it,
 * and after the caller plays it, Render pulls the mixed frames and splits them into two channels.
 * Failed device calls become exceptions through Check, except in Query3D, which answers null.
 */
#include "testkit/sound/offline_device.h"

#include "dsound/dsound_offline.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testkit {

namespace {

void Check(HRESULT hr, const char* what)
{
    // The code is printed as an unsigned decimal, so 0x80004005 reads 2147500037.
    if (FAILED(hr))
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(static_cast<std::uint32_t>(hr)));
}

} // namespace

DSBUFFERDESC MakeBufferDescription(PCMWAVEFORMAT& format, DWORD bytes, DWORD flags)
{
    DSBUFFERDESC description{};
    description.dwSize = DSBUFFERDESC_SIZE;
    description.dwFlags = flags;
    description.dwBufferBytes = bytes;
    description.lpwfxFormat = &format;
    return description;
}

ComRef<IDirectSound3DBuffer> Query3D(IDirectSoundBuffer* buffer)
{
    LPVOID found = nullptr;
    if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, &found)))
        return nullptr;
    // QueryInterface has already added a reference; ComRef takes that one over and releases it.
    return ComRef<IDirectSound3DBuffer>(static_cast<IDirectSound3DBuffer*>(found));
}

OfflineDevice::OfflineDevice(DWORD sampleRate) : m_dwSampleRate(sampleRate)
{
    IDirectSound* device = nullptr;
    Check(DirectSoundCreateOffline(sampleRate, &device), "DirectSoundCreateOffline");
    m_device.reset(device);
}

ComRef<IDirectSoundBuffer> CreateFilledBuffer(IDirectSound* device, const PcmFormat& format,
                                              const std::vector<std::uint8_t>& samples, DWORD flags)
{
    // The buffer description holds a pointer to this record, so it has to live until the buffer is
    // made.
    PCMWAVEFORMAT record = MakePcmWaveFormat(format);
    return CreateFilledBuffer(device, record, samples, flags);
}

ComRef<IDirectSoundBuffer> CreateFilledBuffer(IDirectSound* device, PCMWAVEFORMAT& record,
                                              const std::vector<std::uint8_t>& samples, DWORD flags)
{
    const DSBUFFERDESC description = MakeBufferDescription(record, static_cast<DWORD>(samples.size()), flags);
    IDirectSoundBuffer* made = nullptr;
    Check(device->CreateSoundBuffer(&description, &made, nullptr), "CreateSoundBuffer");
    // Owned at once, so that a throw from Lock or Unlock still releases the buffer.
    ComRef<IDirectSoundBuffer> buffer(made);

    LPVOID first = nullptr;
    LPVOID second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    Check(
        buffer->Lock(0, description.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, DSBLOCK_FROMWRITECURSOR),
        "Lock");
    // Lock may return the range in two pieces when it wraps past the buffer's end; the second
    // piece continues where the first stopped in samples.
    std::memcpy(first, samples.data(), firstBytes);
    if (secondBytes > 0)
        std::memcpy(second, samples.data() + firstBytes, secondBytes);
    Check(buffer->Unlock(first, firstBytes, second, secondBytes), "Unlock");
    return buffer;
}

StereoSignal OfflineDevice::Render(std::size_t frames) const
{
    // Two samples per frame, left then right: 24000 frames need 48000 values.
    std::vector<std::int16_t> samples(2 * frames);
    Check(DirectSoundRenderOffline(m_device.get(), samples.data(), frames), "DirectSoundRenderOffline");
    return StereoSignal::FromInterleaved16(samples, m_dwSampleRate);
}

StereoSignal OfflineDevice::RenderSeconds(double seconds) const
{
    return Render(static_cast<std::size_t>(std::lround(seconds * m_dwSampleRate)));
}

} // namespace testkit
