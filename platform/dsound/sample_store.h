// A buffer's samples inside the engine: one mono OpenAL buffer per channel,
// allocated once at its final size, filled with silence and mapped for
// writing for its whole life, so that samples can be written while it plays
// and no second copy of them is ever kept. Silence that is zero (16-bit and
// float samples) is made by giving the pages back to the system, so a
// buffer costs memory only where samples were written.
#pragma once

#include "al_extensions.h"
#include "sample_conversion.h"
#include "sample_layout.h"

#include <array>
#include <memory>

namespace dsound {

class SampleStore {
public:
    // Makes the engine buffers for `layout` in the current context: DS_OK, or
    // DSERR_OUTOFMEMORY when the engine cannot have them.
    static HRESULT Create(const AlExtensions& extensions, const SampleLayout& layout,
                          std::unique_ptr<SampleStore>& store);
    SampleStore(const AlExtensions& extensions, const SampleLayout& layout);
    ~SampleStore();
    SampleStore(const SampleStore&) = delete;
    SampleStore& operator=(const SampleStore&) = delete;

    // The engine buffer that holds `channel` (0 left or mono, 1 right).
    ALuint ChannelBuffer(unsigned channel) const { return m_buffers[channel]; }

    // The program's bytes themselves, for a layout the engine keeps as it is;
    // null otherwise.
    BYTE* DirectBytes() const;
    // Makes what was written through DirectBytes visible to the mixer.
    void FlushDirectBytes();

    // Converts program frames in and out of the engine buffers.
    void Write(DWORD firstFrame, const BYTE* program, DWORD count);
    void Read(DWORD firstFrame, BYTE* program, DWORD count) const;

    // Every frame from this one on is still the silence the buffers were
    // made with: reading it back can be skipped.
    DWORD SilentFrom() const { return m_dwSilentFrom; }

private:
    HRESULT Allocate();
    void Flush(DWORD firstFrame, DWORD count);

    const AlExtensions& m_extensions;
    SampleLayout m_layout;
    std::array<ALuint, 2> m_buffers{};
    ChannelSamples m_mapped{};
    DWORD m_dwSilentFrom = 0;
};

} // namespace dsound
