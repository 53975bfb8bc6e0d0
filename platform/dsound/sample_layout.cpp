/*
 * Works out how a program's PCM format is kept in the engine and refuses descriptions that cannot
 * be kept. DescribeBuffer checks the structure, the format and then the size, and derives a
 * SampleLayout whose stored type follows from the sample size. The size methods rest on
 * StoredSampleBytes, so changing the stored type, as Widened does, also changes the segment length
 * and the number of segments.
 */
#include "sample_layout.h"

#include <climits>

namespace dsound {

namespace {

constexpr DWORD kMinSampleRate = 100;
constexpr DWORD kMaxSampleRate = 200000;
// OpenAL sizes are signed 32-bit, and the engine rounds each buffer up to
// 16 bytes.
constexpr std::int64_t kMaxEngineBufferBytes = INT_MAX - 15;

bool IsSupportedSampleSize(WORD bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

StoredSample StoredSampleFor(WORD bits)
{
    switch (bits) {
    case 8: return StoredSample::UnsignedByte;
    case 16: return StoredSample::Short;
    default: return StoredSample::Float;
    }
}

} // namespace

unsigned SampleLayout::StoredSampleBytes() const
{
    switch (stored) {
    case StoredSample::UnsignedByte: return 1;
    case StoredSample::Short: return 2;
    case StoredSample::Float: return 4;
    }
    return 4;
}

SampleLayout SampleLayout::Widened() const
{
    SampleLayout widened = *this;
    if (stored == StoredSample::UnsignedByte)
        widened.stored = StoredSample::Short;
    return widened;
}

DWORD SampleLayout::SegmentFrames() const
{
    // Rounds down to whole frames: 2147483632 bytes hold 1073741816 Short frames or 536870908
    // Float frames.
    return static_cast<DWORD>(kMaxEngineBufferBytes / StoredSampleBytes());
}

HRESULT DescribeBuffer(const DSBUFFERDESC& description, SampleLayout& layout)
{
    if (description.dwSize != DSBUFFERDESC_SIZE || !description.lpwfxFormat)
        return DSERR_INVALIDPARAM;

    const PCMWAVEFORMAT& format = *description.lpwfxFormat;
    const WAVEFORMAT& wave = format.wf;
    if (wave.wFormatTag != WAVE_FORMAT_PCM)
        return DSERR_BADFORMAT;
    if (wave.nChannels != 1 && wave.nChannels != 2)
        return DSERR_BADFORMAT;
    if (!IsSupportedSampleSize(format.wBitsPerSample))
        return DSERR_BADFORMAT;
    // Later conversions between bytes and frames divide by this size, so it has to match exactly;
    // 24-bit stereo must say 2 * 24 / 8 = 6.
    if (wave.nBlockAlign != wave.nChannels * format.wBitsPerSample / 8)
        return DSERR_BADFORMAT;
    if (wave.nSamplesPerSec < kMinSampleRate || wave.nSamplesPerSec > kMaxSampleRate)
        return DSERR_BADFORMAT;

    const DWORD bytes = description.dwBufferBytes;
    if (bytes == 0 || bytes % wave.nBlockAlign != 0)
        return DSERR_INVALIDPARAM;

    SampleLayout candidate;
    candidate.channels = wave.nChannels;
    candidate.bitsPerSample = format.wBitsPerSample;
    candidate.sampleRate = wave.nSamplesPerSec;
    candidate.frames = bytes / wave.nBlockAlign;
    candidate.stored = StoredSampleFor(format.wBitsPerSample);
    // A channel holds at most one engine buffer of the program's 8- or
    // 16-bit samples, or of floats; widened 8-bit samples span two.
    const unsigned limitSampleBytes =
        candidate.stored == StoredSample::Float ? candidate.StoredSampleBytes() : candidate.bitsPerSample / 8u;
    // The product needs 64 bits, and floats can outgrow the program's bytes: 600000000 frames of
    // 24-bit mono are 1800000000 bytes to the program but 2400000000 as floats, and are refused.
    if (std::int64_t{candidate.frames} * limitSampleBytes > kMaxEngineBufferBytes)
        return DSERR_INVALIDPARAM;

    // Assigned last, so a refused description leaves the caller's layout as it was.
    layout = candidate;
    return DS_OK;
}

} // namespace dsound
