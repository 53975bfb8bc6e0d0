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
//
// An upsampled store (see rate_conversion.h) keeps the buffer's own samples
// in ordinary memory, 8-bit ones widened, and gives the engine floats at a
// whole multiple of their rate, made from them as they are written. Its
// first and last frames depend on what lies beyond the buffer's ends:
// silence for a buffer played once, its other end for a looping one.
#pragma once

#include "al_extensions.h"
#include "band_limited_upsampler.h"
#include "sample_conversion.h"
#include "sample_layout.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace dsound {

class SampleStore {
public:
    // Makes the engine buffers for `layout` in the current context, holding
    // `upsampling` engine frames for each of the buffer's: DS_OK, or
    // DSERR_OUTOFMEMORY when the engine cannot have them.
    static HRESULT Create(const AlExtensions& extensions, const SampleLayout& layout, unsigned upsampling,
                          std::unique_ptr<SampleStore>& store);
    SampleStore(const AlExtensions& extensions, const SampleLayout& layout, unsigned upsampling);
    ~SampleStore();
    SampleStore(const SampleStore&) = delete;
    SampleStore& operator=(const SampleStore&) = delete;

    // The engine buffers that hold `channel` (0 left or mono, 1 right), in
    // the order they play.
    std::span<const ALuint> ChannelBuffers(unsigned channel) const;

    // Engine frames for each frame of the buffer.
    unsigned Upsampling() const { return m_nUpsampling; }
    // Makes the engine's frames at the buffer's ends what they sound like
    // when it plays once or loops.
    void PrepareToPlay(bool looping);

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
    struct FreeBytes {
        void operator()(BYTE* bytes) const { std::free(bytes); }
    };

    bool IsUpsampled() const { return m_nUpsampling > 1; }
    HRESULT Allocate();
    // Remakes the engine frames of an upsampled store that depend on the
    // buffer frames from `firstFrame` to `firstFrame + count`.
    void Upsample(DWORD firstFrame, DWORD count);
    void UpsampleEngineFrames(std::size_t firstEngineFrame, std::size_t count);
    // Sample `index` of `channel` as the engine hears it, for any index:
    // beyond the buffer's ends, silence or the other end.
    float SourceSample(unsigned channel, long index) const;
    void Flush(DWORD firstFrame, DWORD count);
    // Calls action(segment, frame in segment, frames done before, count)
    // for each engine buffer's share of `count` frames from `firstFrame`.
    template <typename Action>
    void ForEachSegment(DWORD firstFrame, DWORD count, Action&& action) const;
    ChannelSamples SegmentSamples(unsigned segment) const;

    const AlExtensions& m_extensions;
    SampleLayout m_layout;
    unsigned m_nUpsampling;
    // How the engine keeps the samples: m_layout itself, or floats at the
    // upsampled rate.
    SampleLayout m_engineLayout;
    unsigned m_nSegments;
    // An upsampled store's own samples, channel after channel, and its
    // filter.
    std::unique_ptr<BYTE, FreeBytes> m_source;
    std::unique_ptr<BandLimitedUpsampler> m_upsampler;
    bool m_bLoopEdges = false;
    // Channel by channel, each channel's engine buffers in playing order.
    std::vector<ALuint> m_buffers;
    std::vector<void*> m_mapped;
    DWORD m_dwSilentFrom = 0;
    // Frames from this one on may still be bare zero pages, not yet the
    // silence they stand for (8-bit samples kept as bytes only).
    DWORD m_dwUnfilledFrom = 0;
};

} // namespace dsound
