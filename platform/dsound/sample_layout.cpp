#include "sample_layout.h"

#include <climits>
#include <optional>

namespace dsound {

namespace {

constexpr DWORD kMinSampleRate = 100;
constexpr DWORD kMaxSampleRate = 200000;
// OpenAL sizes are signed 32-bit, and the engine rounds each buffer up to
// 16 bytes.
constexpr std::int64_t kMaxEngineBufferBytes = INT_MAX - 15;

// The extensible record's part after the 16-byte one.
constexpr WORD kExtensionBytes = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(PCMWAVEFORMAT) - sizeof(WORD);

bool IsSupportedSampleSize(WORD bits, bool floatSamples)
{
    if (floatSamples)
        return bits == 32 || bits == 64;
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Whether the record holds integer or float samples; empty for any other
// encoding. An extensible record must be complete, and its samples fill at
// most their containers.
std::optional<bool> FloatSamples(const PCMWAVEFORMAT& format)
{
    switch (format.wf.wFormatTag) {
    case WAVE_FORMAT_PCM: return false;
    case WAVE_FORMAT_IEEE_FLOAT: return true;
    case WAVE_FORMAT_EXTENSIBLE: break;
    default: return std::nullopt;
    }
    // The tag says the record is the start of an extensible one.
    const auto& extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format);
    if (extensible.cbSize < kExtensionBytes || extensible.wValidBitsPerSample == 0 ||
        extensible.wValidBitsPerSample > format.wBitsPerSample)
        return std::nullopt;
    if (extensible.SubFormat == KSDATAFORMAT_SUBTYPE_PCM)
        return false;
    if (extensible.SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)
        return true;
    return std::nullopt;
}

StoredSample StoredSampleFor(WORD bits, bool floatSamples)
{
    if (floatSamples)
        return StoredSample::Float;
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
    const std::optional<bool> floatSamples = FloatSamples(format);
    if (!floatSamples)
        return DSERR_BADFORMAT;
    if (wave.nChannels != 1 && wave.nChannels != 2)
        return DSERR_BADFORMAT;
    if (!IsSupportedSampleSize(format.wBitsPerSample, *floatSamples))
        return DSERR_BADFORMAT;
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
    candidate.floatSamples = *floatSamples;
    candidate.sampleRate = wave.nSamplesPerSec;
    candidate.frames = bytes / wave.nBlockAlign;
    candidate.stored = StoredSampleFor(format.wBitsPerSample, *floatSamples);
    // A channel holds at most one engine buffer of the program's 8- or
    // 16-bit samples, or of floats; widened 8-bit samples span two.
    const unsigned limitSampleBytes =
        candidate.stored == StoredSample::Float ? candidate.StoredSampleBytes() : candidate.bitsPerSample / 8u;
    if (std::int64_t{candidate.frames} * limitSampleBytes > kMaxEngineBufferBytes)
        return DSERR_INVALIDPARAM;

    layout = candidate;
    return DS_OK;
}

} // namespace dsound
