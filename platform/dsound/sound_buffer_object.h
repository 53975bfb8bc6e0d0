// A secondary buffer: the program's IDirectSoundBuffer and, for a buffer made
// with DSBCAPS_CTRL3D, its IDirectSound3DBuffer, one object with one
// reference count. Its samples live in a SampleStore, its sound comes from
// its Voices, and its volume, pan, position and velocity become the voices'
// gains and pitch through the mix model. When its engine has been lost and
// the output connection has a new one, it moves there (samples, settings
// and stopped position) on its next call that reaches the device.
#pragma once

#include "al_engine.h"
#include "output_connection.h"
#include "rate_conversion.h"
#include "sample_layout.h"
#include "sample_store.h"
#include "voices.h"

#include "dsound/dsound.h"

#include <cstdlib>
#include <memory>

namespace dsound {

class SoundBufferObject final : public IDirectSoundBuffer, public IDirectSound3DBuffer {
public:
    // Makes a stopped buffer for an already checked layout; *buffer receives
    // the first reference.
    static HRESULT Create(std::shared_ptr<AlEngine> engine, std::shared_ptr<OutputConnection> output,
                          const SampleLayout& layout, DWORD flags, IDirectSoundBuffer** buffer);

    SoundBufferObject(std::shared_ptr<AlEngine> engine, std::shared_ptr<OutputConnection> output,
                      const SampleLayout& layout, DWORD flags);
    SoundBufferObject(const SoundBufferObject&) = delete;
    SoundBufferObject& operator=(const SoundBufferObject&) = delete;

    // IUnknown, shared by both interfaces.
    HRESULT QueryInterface(REFIID riid, LPVOID* ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDirectSoundBuffer
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, DWORD* audioBytes1, LPVOID* audioPtr2,
                 DWORD* audioBytes2, DWORD flags) override;
    HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT SetPan(LONG pan) override;

    // IDirectSound3DBuffer
    HRESULT GetPosition(D3DVECTOR* position) override;
    HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
    HRESULT GetVelocity(D3DVECTOR* velocity) override;
    HRESULT SetVelocity(float x, float y, float z, DWORD apply) override;

private:
    struct FreeBytes {
        void operator()(BYTE* bytes) const { std::free(bytes); }
    };
    // Allocated with calloc, so that a large copy starts as untouched zero
    // pages and costs nothing until written.
    using StagingBytes = std::unique_ptr<BYTE, FreeBytes>;

    // What one Lock handed out, until its Unlock.
    struct LockedRegion {
        DWORD dwStart = 0;
        BYTE* pFirst = nullptr;
        DWORD dwFirstBytes = 0;
        BYTE* pSecond = nullptr;
        DWORD dwSecondBytes = 0;
        // Program-format copy of the region when the engine keeps the samples
        // in another form; null when the program writes the engine's memory.
        StagingBytes staging;
    };

    ~SoundBufferObject() override;

    HRESULT Initialize();
    bool Is3D() const { return (m_dwFlags & DSBCAPS_CTRL3D) != 0; }
    HRESULT MakeVoices(AlEngine& engine, const SampleStore& store, const RateConversion& conversion,
                       std::unique_ptr<Voices>& voices) const;
    HRESULT DeviceState();
    HRESULT MoveTo(std::shared_ptr<AlEngine> engine, const SampleLayout& layout);
    DWORD WriteCursor() const;
    StagingBytes StagingCopy(DWORD start, DWORD firstBytes, DWORD secondBytes) const;
    void ApplyMix();

    // Declared first so that it outlives the engine objects below.
    std::shared_ptr<AlEngine> m_engine;
    std::shared_ptr<OutputConnection> m_output;
    SampleLayout m_layout;
    DWORD m_dwFlags;
    RateConversion m_conversion;
    std::unique_ptr<SampleStore> m_store;
    std::unique_ptr<Voices> m_voices;
    std::unique_ptr<LockedRegion> m_lock;
    ULONG m_nRefs = 1;
    LONG m_lVolume = DSBVOLUME_MAX;
    LONG m_lPan = DSBPAN_CENTER;
    D3DVECTOR m_position{};
    D3DVECTOR m_velocity{};
    bool m_bLooping = false;
};

} // namespace dsound
