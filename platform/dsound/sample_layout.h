// How a buffer's samples look to the program (interleaved integer PCM or IEEE
// float samples of the format it asked for) and how the engine keeps them
// (one mono OpenAL buffer per channel, 8-bit, 16-bit or float), and the
// checks a buffer description must pass before anything is allocated.
#pragma once

#include "dsound/dsound.h"

#include <cstdint>

namespace dsound {

// The sample types the engine keeps: the program's own 8- and 16-bit
// samples as they are; 24- and 32-bit integers, and 32- and 64-bit floats,
// as 32-bit floats. 8-bit samples
// can also be kept widened to 16 bits (moved to the top byte, which the
// engine mixes at exactly the same level), where silence is zero bytes like
// every other format's rather than 0x80.
enum class StoredSample { UnsignedByte, Short, Float };

struct SampleLayout {
    unsigned channels = 1;
    unsigned bitsPerSample = 16;
    // The program's samples are IEEE floats (32 or 64 bits), not integers.
    bool floatSamples = false;
    DWORD sampleRate = 44100;
    DWORD frames = 0;
    StoredSample stored = StoredSample::Short;

    unsigned BlockAlign() const { return channels * bitsPerSample / 8; }
    DWORD Bytes() const { return frames * BlockAlign(); }
    unsigned StoredSampleBytes() const;
    // Bytes of one channel's engine samples.
    std::int64_t StoredChannelBytes() const { return std::int64_t{frames} * StoredSampleBytes(); }
    // Frames of one engine buffer: a channel longer than that spans several
    // engine buffers, played one after the other.
    DWORD SegmentFrames() const;
    unsigned Segments() const
    {
        return static_cast<unsigned>((std::int64_t{frames} + SegmentFrames() - 1) / SegmentFrames());
    }
    // True when the engine keeps exactly the bytes the program writes, so
    // that the program can be handed the engine's memory itself.
    bool IsDirectlyMapped() const
    {
        return channels == 1 && stored != StoredSample::Float && bitsPerSample == 8 * StoredSampleBytes();
    }
    // The same buffer with 8-bit samples kept as 16-bit ones.
    SampleLayout Widened() const;
};

// Checks a secondary buffer's description the way a device does and derives
// its layout: DS_OK, or the failure code for what is refused.
HRESULT DescribeBuffer(const DSBUFFERDESC& description, SampleLayout& layout);

} // namespace dsound
