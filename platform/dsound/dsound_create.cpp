// The layer's entry points: opening the default or an offline device, and
// rendering an offline one.
#include "dsound/dsound.h"
#include "dsound/dsound_offline.h"

#include "al_engine.h"
#include "sound_device_object.h"

// The result pointer is cleared before the remaining checks, so a refused argument or a failed
// open leaves the caller with null rather than a stale pointer.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, IUnknown* outer)
{
    if (!directSound)
        return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (outer)
        return DSERR_INVALIDPARAM;
    if (device)
        return DSERR_NODRIVER;
    auto engine = dsound::AlEngine::OpenDefault();
    if (!engine)
        return DSERR_NODRIVER;
    return dsound::SoundDeviceObject::Create(std::move(engine), true, directSound);
}

HRESULT DirectSoundCreateOffline(DWORD sampleRate, IDirectSound** directSound)
{
    if (!directSound)
        return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    auto engine = dsound::AlEngine::OpenLoopback(sampleRate);
    // Unlike DirectSoundCreate, a failed open counts as a bad parameter here, not as a missing
    // driver.
    if (!engine)
        return DSERR_INVALIDPARAM;
    return dsound::SoundDeviceObject::Create(std::move(engine), false, directSound);
}

HRESULT DirectSoundRenderOffline(IDirectSound* directSound, std::int16_t* out, std::size_t frames)
{
    // The cast gives null both for a null pointer and for another implementation of IDirectSound,
    // so both end as an invalid call, as does a device on a real output.
    const auto* device = dynamic_cast<const dsound::SoundDeviceObject*>(directSound);
    if (!device || !device->Engine().IsLoopback())
        return DSERR_INVALIDCALL;
    // A null `out` is accepted only with zero frames.
    if (frames > 0 && !out)
        return DSERR_INVALIDPARAM;
    device->Engine().Render(out, frames);
    return DS_OK;
}
