// A buffer's samples inside the engine: one mono OpenAL buffer per channel,
// allocated once at its final size, silent and mapped for writing for its
// whole life, so that samples can be written while it plays and no second
// copy of them is ever kept.
//
// A buffer costs memory only where samples were written: zero silence
// (16-bit and float samples) is made by giving the pages back to the
// system, which hands out zero pages; 8-bit silence (0x80) has to be
// written out, and is written only where it is about to be seen, by a lock
// or by playing. A buffer declared far larger than what is put in it (a
// wave file that claims more than it holds) costs what it holds until it
// plays.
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
    // null otherwise. Call EnsureSilenceBefore for the frames handed out.
    BYTE* DirectBytes() const;
    // Makes what was written through DirectBytes visible to the mixer.
    void FlushDirectBytes();

    // Converts program frames in and out of the engine buffers.
    void Write(DWORD firstFrame, const BYTE* program, DWORD count);
    void Read(DWORD firstFrame, BYTE* program, DWORD count) const;

    // Every frame from this one on is still the silence the buffers were
    // made with: reading it back can be skipped.
    DWORD SilentFrom() const { return m_dwSilentFrom; }
    // Writes out the silence still owed to the frames before endFrame, so
    // that the memory holds them as they sound.
    void EnsureSilenceBefore(DWORD endFrame);

private:
    HRESULT Allocate();
    void Flush(DWORD firstFrame, DWORD count);

    const AlExtensions& m_extensions;
    SampleLayout m_layout;
    std::array<ALuint, 2> m_buffers{};
    ChannelSamples m_mapped{};
    DWORD m_dwSilentFrom = 0;
    // Frames from this one on may still be bare zero pages, not yet the
    // silence they stand for (8-bit samples only).
    DWORD m_dwUnfilledFrom = 0;
};

} // namespace dsound
