/*
 * Carries the outcome of DirectSoundCreate from a worker thread to the caller through a future.
 */
#include "app/device_opening.h"

void CDeviceOpening::Begin()
{
    m_created = std::async(std::launch::async, [] {
        IDirectSound* pDirectSound = nullptr;
        const HRESULT result = DirectSoundCreate(nullptr, &pDirectSound, nullptr);
        return Created{result, pDirectSound};
    });
}

HRESULT CDeviceOpening::Take(IDirectSound** ppDirectSound)
{
    // get() empties the future, so it is valid only between Begin and the first Take.
    if (!m_created.valid())
        return DirectSoundCreate(nullptr, ppDirectSound, nullptr);
    const Created created = m_created.get();
    *ppDirectSound = created.pDirectSound;
    return created.result;
}
