/*
 * Implements one sound buffer as a COM object, with 3D control as a second interface on it. Locks
 * hand out either the store's own memory or a staging copy that Unlock writes back. Calls that
 * play, stop or query status go through DeviceState first, which may rebuild store and voices on a
 * replacement engine. Volume, pan, position and velocity are kept as members and pushed to the
 * voices by ApplyMix, so a rebuild can apply them again. Engine work needs the right context made
 * current first, and an outstanding lock keeps the store from being replaced.
 */
#include "sound_buffer_object.h"

#include "al_settings.h"
#include "interface_ids.h"
#include "mix_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace dsound {

namespace {

// Unsigned 8-bit PCM is silent at its middle value.
constexpr int kSilence8Bit = 0x80;

// Position and velocity feed the gains and pitch worked out in ApplyMix, so a NaN or infinity is
// turned away before it is stored.
bool IsFinite(float x, float y, float z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

} // namespace

HRESULT SoundBufferObject::Create(std::shared_ptr<AlEngine> engine, std::shared_ptr<OutputConnection> output,
                                  const SampleLayout& layout, DWORD flags, IDirectSoundBuffer** buffer)
{
    // A COM object owns itself through its reference count.
    auto* object = new (std::nothrow) SoundBufferObject(std::move(engine), std::move(output), layout, flags);
    if (!object)
        return DSERR_OUTOFMEMORY;
    const HRESULT hr = object->Initialize();
    // A half-built object is given up through its only reference, so the destructor runs in the
    // engine's context and *buffer is left unwritten.
    if (FAILED(hr)) {
        object->Release();
        return hr;
    }
    *buffer = object;
    return DS_OK;
}

SoundBufferObject::SoundBufferObject(std::shared_ptr<AlEngine> engine, std::shared_ptr<OutputConnection> output,
                                     const SampleLayout& layout, DWORD flags)
    : m_engine(std::move(engine))
    , m_output(std::move(output))
    , m_layout(layout)
    , m_dwFlags(flags)
{
}

SoundBufferObject::~SoundBufferObject()
{
    // The voices, then the samples, are deleted in this engine's context.
    m_engine->MakeCurrent();
}

// The order matters: the conversion sets the store's upsampling, the voices are made over the
// store's buffers, and the mix needs the voices.
HRESULT SoundBufferObject::Initialize()
{
    m_engine->MakeCurrent();
    m_conversion = ChooseRateConversion(m_layout, m_engine->OutputRate(), UserChoseResampler());
    HRESULT hr = SampleStore::Create(m_engine->Extensions(), m_layout, m_conversion.upsampling, m_store);
    if (FAILED(hr))
        return hr;
    hr = MakeVoices(*m_engine, *m_store, m_conversion, m_voices);
    if (FAILED(hr))
        return hr;
    ApplyMix();
    return DS_OK;
}

// Takes the engine, store and conversion as arguments rather than from the members, so that MoveTo
// can build new voices while the old ones are still in place. A mono layout passes an empty span
// for the right channel.
HRESULT SoundBufferObject::MakeVoices(AlEngine& engine, const SampleStore& store, const RateConversion& conversion,
                                      std::unique_ptr<Voices>& voices) const
{
    const auto right = m_layout.channels == 2 ? store.ChannelBuffers(1) : std::span<const ALuint>();
    return Voices::Create(engine, store.ChannelBuffers(0), right, conversion, voices);
}

// ---- IUnknown ------------------------------------------------------------

HRESULT SoundBufferObject::QueryInterface(REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return DSERR_INVALIDPARAM;
    *ppv = nullptr;
    // Both interfaces derive from IUnknown, so the cast picks one of them. IUnknown is answered
    // with the same pointer whichever interface was asked, as COM identity requires.
    if (riid == kIidUnknown || riid == kIidDirectSoundBuffer)
        *ppv = static_cast<IDirectSoundBuffer*>(this);
    else if (riid == IID_IDirectSound3DBuffer && Is3D())
        *ppv = static_cast<IDirectSound3DBuffer*>(this);
    else
        return DSERR_NOINTERFACE;
    AddRef();
    return DS_OK;
}

ULONG SoundBufferObject::AddRef()
{
    return ++m_nRefs;
}

ULONG SoundBufferObject::Release()
{
    // The count is copied out because the member no longer exists once the object is deleted.
    const ULONG remaining = --m_nRefs;
    if (remaining == 0)
        delete this;
    return remaining;
}

// ---- Samples -------------------------------------------------------------

DWORD SoundBufferObject::WriteCursor() const
{
    // The voices count in frames and the program in bytes: frame 250 of 16-bit stereo, 4 bytes a
    // frame, is byte 1000.
    return m_voices->FrameOffset() * m_layout.BlockAlign();
}

HRESULT SoundBufferObject::Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, DWORD* audioBytes1, LPVOID* audioPtr2,
                                DWORD* audioBytes2, DWORD flags)
{
    if (!audioPtr1 || !audioBytes1)
        return DSERR_INVALIDPARAM;
    // There is a single region to remember, so a second Lock is refused until Unlock has ended the
    // first.
    if (m_lock)
        return DSERR_INVALIDCALL;
    m_engine->MakeCurrent();

    const DWORD size = m_layout.Bytes();
    const DWORD blockAlign = m_layout.BlockAlign();
    const DWORD start = (flags & DSBLOCK_FROMWRITECURSOR) ? WriteCursor() : offset;
    if (bytes == 0 || bytes > size || start >= size || start % blockAlign != 0 || bytes % blockAlign != 0)
        return DSERR_INVALIDPARAM;
    // A region running past the end wraps to the start. With 1000 bytes, a lock of 200 at 900
    // gives 100 bytes there and 100 at offset 0. A caller that passes no second pointer is refused
    // if the region wraps.
    const DWORD firstBytes = std::min(bytes, size - start);
    const DWORD secondBytes = bytes - firstBytes;
    if (secondBytes > 0 && (!audioPtr2 || !audioBytes2))
        return DSERR_INVALIDPARAM;

    auto region = std::make_unique<LockedRegion>();
    region->dwStart = start;
    region->dwFirstBytes = firstBytes;
    region->dwSecondBytes = secondBytes;
    if (BYTE* direct = m_store->DirectBytes()) {
        // This covers a wrapped region too: its first part then ends at the buffer's end, so all
        // frames are filled, including those at the start.
        m_store->EnsureSilenceBefore((start + firstBytes) / blockAlign);
        region->pFirst = direct + start;
        region->pSecond = secondBytes > 0 ? direct : nullptr;
    } else {
        region->staging = StagingCopy(start, firstBytes, secondBytes);
        if (!region->staging)
            return DSERR_OUTOFMEMORY;
        BYTE* staging = region->staging.get();
        region->pFirst = staging;
        region->pSecond = secondBytes > 0 ? staging + firstBytes : nullptr;
    }

    *audioPtr1 = region->pFirst;
    *audioBytes1 = firstBytes;
    if (audioPtr2)
        *audioPtr2 = region->pSecond;
    if (audioBytes2)
        *audioBytes2 = secondBytes;
    m_lock = std::move(region);
    return DS_OK;
}

// The region's current samples in the program's form. Frames the store
// still holds as the silence it was made with are not read back: the copy
// starts as silence there, and its untouched pages cost nothing.
SoundBufferObject::StagingBytes SoundBufferObject::StagingCopy(DWORD start, DWORD firstBytes, DWORD secondBytes) const
{
    // Both parts share one block, the second directly after the first. Lock has already refused
    // zero bytes, so a null result means memory ran out.
    const std::size_t bytes = std::size_t{firstBytes} + secondBytes;
    StagingBytes staging(static_cast<BYTE*>(std::calloc(bytes, 1)));
    if (!staging)
        return staging;
    if (m_layout.bitsPerSample == 8)
        std::memset(staging.get(), kSilence8Bit, bytes);
    const DWORD blockAlign = m_layout.BlockAlign();
    const DWORD silentFrom = m_store->SilentFrom();
    const auto readBack = [&](DWORD firstFrame, BYTE* program, DWORD frames) {
        // Only the part before silentFrom is read. With silentFrom at 100, a request for 50 frames
        // from 80 reads 20 and leaves 30 as the silence already there.
        if (firstFrame < silentFrom)
            m_store->Read(firstFrame, program, std::min(frames, silentFrom - firstFrame));
    };
    readBack(start / blockAlign, staging.get(), firstBytes / blockAlign);
    readBack(0, staging.get() + firstBytes, secondBytes / blockAlign);
    return staging;
}

HRESULT SoundBufferObject::Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2)
{
    if (!m_lock)
        return DSERR_INVALIDCALL;
    const LockedRegion& region = *m_lock;
    // The byte counts may be smaller than what was locked, but not larger. A refused Unlock leaves
    // the lock in place, so the program can call again with the right values.
    if (audioPtr1 != region.pFirst || audioBytes1 > region.dwFirstBytes)
        return DSERR_INVALIDPARAM;
    if (audioBytes2 > 0 && (audioPtr2 != region.pSecond || audioBytes2 > region.dwSecondBytes))
        return DSERR_INVALIDPARAM;
    m_engine->MakeCurrent();

    if (!region.staging) {
        m_store->FlushDirectBytes();
    } else {
        const DWORD blockAlign = m_layout.BlockAlign();
        // Only the frames the program reports as written go back to the store; a trailing part of
        // a frame is dropped by the division. The second part is found by the locked size, not by
        // audioBytes1, since that is where StagingCopy put it.
        m_store->Write(region.dwStart / blockAlign, region.pFirst, audioBytes1 / blockAlign);
        m_store->Write(0, region.staging.get() + region.dwFirstBytes, audioBytes2 / blockAlign);
    }
    m_lock.reset();
    return DS_OK;
}

// ---- Playing -------------------------------------------------------------

HRESULT SoundBufferObject::DeviceState()
{
    m_engine->MakeCurrent();
    if (m_engine->IsConnected())
        return DS_OK;
    // Moving needs an engine other than the lost one, and no lock, because a lock's pointers may
    // lead into the store that the move would delete.
    auto current = m_output->Current();
    if (!current || current == m_engine || m_lock)
        return DSERR_NODRIVER;
    return MoveTo(std::move(current), m_layout);
}

// Remakes the samples and voices on `engine`, kept as `layout` says, from
// the ones in use, which are then given up in their own context.
HRESULT SoundBufferObject::MoveTo(std::shared_ptr<AlEngine> engine, const SampleLayout& layout)
{
    constexpr DWORD kFramesAtOnce = 1 << 16;
    // Read before the context changes, while the old engine is still the current one, as the
    // callers leave it.
    const DWORD stoppedFrame = m_voices->FrameOffset();
    engine->MakeCurrent();
    const RateConversion conversion = ChooseRateConversion(layout, engine->OutputRate(), UserChoseResampler());
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<Voices> voices;
    HRESULT hr = SampleStore::Create(engine->Extensions(), layout, conversion.upsampling, store);
    if (SUCCEEDED(hr))
        hr = MakeVoices(*engine, *store, conversion, voices);
    // Nothing of this object has changed yet, so a failure leaves the old store and voices in use.
    if (FAILED(hr))
        return hr;
    // What lies past the written frames is the silence a new store starts
    // with as well.
    const DWORD written = m_store->SilentFrom();
    std::vector<BYTE> frames(std::size_t{std::min(kFramesAtOnce, written)} * m_layout.BlockAlign());
    // Copies in pieces to bound the scratch memory: 150000 written frames go as 65536, 65536 and
    // 18928. Nothing written means no pass at all.
    for (DWORD first = 0; first < written; first += kFramesAtOnce) {
        const DWORD count = std::min(kFramesAtOnce, written - first);
        m_store->Read(first, frames.data(), count);
        store->Write(first, frames.data(), count);
    }
    // The voices go before the store whose buffers they play, both in the old context. The new
    // context is then made current again for StopAt and ApplyMix. When only widening, both are the
    // same engine.
    m_engine->MakeCurrent();
    m_voices.reset();
    m_store.reset();
    engine->MakeCurrent();
    m_engine = std::move(engine);
    m_layout = layout;
    m_conversion = conversion;
    m_store = std::move(store);
    m_voices = std::move(voices);
    m_voices->StopAt(stoppedFrame);
    ApplyMix();
    return DS_OK;
}

HRESULT SoundBufferObject::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    *status = 0;
    // Even a status query can move the buffer to a new engine, where it is then reported as
    // stopped. On failure the status stays 0.
    const HRESULT hr = DeviceState();
    if (FAILED(hr))
        return hr;
    if (m_voices->IsPlaying())
        *status = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBufferObject::Play(DWORD reserved1, DWORD priority, DWORD flags)
{
    if (reserved1 != 0 || priority != 0)
        return DSERR_INVALIDPARAM;
    const HRESULT hr = DeviceState();
    if (FAILED(hr))
        return hr;
    // Looping is chosen when the buffer starts; a Play while it plays
    // changes nothing.
    if (m_voices->IsPlaying())
        return DS_OK;
    // 8-bit silence is written out before it plays, unless that would cost
    // more than the samples themselves kept widened; a store that cannot be
    // widened, or whose memory a lock has handed out, is filled as it is.
    if (!m_lock && m_store->IsBetterWidened())
        MoveTo(m_engine, m_layout.Widened());
    // Has to follow the possible move, since that replaces the store. A failed move is ignored
    // because the old store can still be filled here. The ends are then prepared for looping or
    // not before the voices start.
    m_store->EnsureSilenceBefore(m_layout.frames);
    m_bLooping = (flags & DSBPLAY_LOOPING) != 0;
    m_store->PrepareToPlay(m_bLooping);
    return m_voices->Play(m_bLooping) ? DS_OK : DSERR_GENERIC;
}

HRESULT SoundBufferObject::Stop()
{
    const HRESULT hr = DeviceState();
    if (FAILED(hr))
        return hr;
    m_voices->Stop();
    return DS_OK;
}

// ---- Volume and pan ------------------------------------------------------

void SoundBufferObject::ApplyMix()
{
    // The mix is worked out afresh from the stored settings each time, so repeated calls do not
    // build up. Spatial gains multiply those of volume and pan; without 3D control the pitch stays
    // 1.
    ChannelGains gains = VolumePanGains(m_lVolume, m_lPan);
    float pitch = 1.0f;
    if (Is3D()) {
        const SpatialMix spatial = Spatialize(m_position, m_velocity);
        gains.left *= spatial.gains.left;
        gains.right *= spatial.gains.right;
        pitch = spatial.pitch;
    }
    m_engine->MakeCurrent();
    m_voices->SetMix(gains.left, gains.right, pitch);
}

HRESULT SoundBufferObject::GetVolume(LONG* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    *volume = m_lVolume;
    return DS_OK;
}

HRESULT SoundBufferObject::SetVolume(LONG volume)
{
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    // Stored first, because ApplyMix reads the member. The connection is not checked here: a value
    // set while the engine is lost is applied again by MoveTo.
    m_lVolume = volume;
    ApplyMix();
    return DS_OK;
}

HRESULT SoundBufferObject::GetPan(LONG* pan)
{
    if (!pan)
        return DSERR_INVALIDPARAM;
    *pan = m_lPan;
    return DS_OK;
}

HRESULT SoundBufferObject::SetPan(LONG pan)
{
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    m_lPan = pan;
    ApplyMix();
    return DS_OK;
}

// ---- 3D ------------------------------------------------------------------

HRESULT SoundBufferObject::GetPosition(D3DVECTOR* position)
{
    if (!position)
        return DSERR_INVALIDPARAM;
    *position = m_position;
    return DS_OK;
}

HRESULT SoundBufferObject::SetPosition(float x, float y, float z, DWORD apply)
{
    // Only immediate changes are accepted; a deferred one is refused rather than applied at once.
    if (apply != DS3D_IMMEDIATE || !IsFinite(x, y, z))
        return DSERR_INVALIDPARAM;
    m_position = {x, y, z};
    ApplyMix();
    return DS_OK;
}

HRESULT SoundBufferObject::GetVelocity(D3DVECTOR* velocity)
{
    if (!velocity)
        return DSERR_INVALIDPARAM;
    *velocity = m_velocity;
    return DS_OK;
}

HRESULT SoundBufferObject::SetVelocity(float x, float y, float z, DWORD apply)
{
    if (apply != DS3D_IMMEDIATE || !IsFinite(x, y, z))
        return DSERR_INVALIDPARAM;
    m_velocity = {x, y, z};
    ApplyMix();
    return DS_OK;
}

} // namespace dsound
