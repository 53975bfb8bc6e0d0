// A buffer's samples inside the engine: mono OpenAL buffers for each
// channel (one, or for a channel longer than one engine buffer holds,
// several played one after the other), allocated once at their final size,
// silent and mapped for writing for their whole life, so that samples can
// be written while they play and no second copy of them is ever kept.
//
// A buffer costs memory only where samples were written: zero silence
// (16-bit and float samples, and 8-bit ones kept widened) is made by giving
// the pages back to the system, which hands out zero pages; 8-bit silence
// kept as bytes (0x80) has to be written out, and is written only where it
// is about to be seen, by a lock or by playing. A buffer declared far larger
// than what is put in it (a wave file that claims more than it holds) is
// widened before it plays rather than filled (see IsBetterWidened).
#pragma once

#include "al_extensions.h"
#include "sample_conversion.h"
#include "sample_layout.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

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

    // The engine buffers that hold `channel` (0 left or mono, 1 right), in
    // the order they play.
    std::span<const ALuint> ChannelBuffers(unsigned channel) const;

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
    DWORD SilentFrom() const { return std::min(m_dwSilentFrom, m_dwUnfilledFrom); }
    // Writes out the silence still owed to the frames before endFrame, so
    // that the memory holds them as they sound.
    void EnsureSilenceBefore(DWORD endFrame);
    // True when writing out the 8-bit silence still owed would cost more
    // than keeping the frames written so far as 16-bit samples, whose
    // silence costs nothing.
    bool IsBetterWidened() const;

private:
    HRESULT Allocate();
    void Flush(DWORD firstFrame, DWORD count);
    // Calls action(segment, frame in segment, frames done before, count)
    // for each engine buffer's share of `count` frames from `firstFrame`.
    template <typename Action>
    void ForEachSegment(DWORD firstFrame, DWORD count, Action&& action) const;
    ChannelSamples SegmentSamples(unsigned segment) const;

    const AlExtensions& m_extensions;
    SampleLayout m_layout;
    unsigned m_nSegments;
    // Channel by channel, each channel's engine buffers in playing order.
    std::vector<ALuint> m_buffers;
    std::vector<void*> m_mapped;
    DWORD m_dwSilentFrom = 0;
    // Frames from this one on may still be bare zero pages, not yet the
    // silence they stand for (8-bit samples kept as bytes only).
    DWORD m_dwUnfilledFrom = 0;
};

} // namespace dsound
