/*
 * Chooses how a wave file's samples turn into buffer samples, and does the conversion. For looks
 * at the layout once and fixes the kind, both frame sizes and, for a mixdown, a table of channel
 * shares. BufferBytes and Decode then work from that stored choice alone and change nothing in it.
 * BufferBytes gives the size to create the buffer with, and Decode fills it frame by frame, in as
 * many calls as the caller likes, since no state passes from one call to the next.
 */
#include "sound/sampledecoding.h"

#include "dsound/dsound.h"
#include "sound/littleendian.h"

#include <bit>
#include <cstring>

namespace {

constexpr WORD kMostDownmixedChannels = 8;
// The square root of one half, which halves a channel's power.
constexpr float kMinus3dB = 0.70710678f;

// Speaker positions of an extensible record's channel mask, by bit.
enum Speaker : DWORD {
    kFrontLeft = 1u << 0,
    kFrontRight = 1u << 1,
    kFrontCentre = 1u << 2,
    kLowFrequency = 1u << 3,
    kBackLeft = 1u << 4,
    kBackRight = 1u << 5,
    kFrontLeftOfCentre = 1u << 6,
    kFrontRightOfCentre = 1u << 7,
    kBackCentre = 1u << 8,
    kSideLeft = 1u << 9,
    kSideRight = 1u << 10,
    kTopCentre = 1u << 11,
    kTopFrontLeft = 1u << 12,
    kTopFrontCentre = 1u << 13,
    kTopFrontRight = 1u << 14,
    kTopBackLeft = 1u << 15,
    kTopBackCentre = 1u << 16,
    kTopBackRight = 1u << 17,
};

// The speakers of a file of 3 to 8 channels that names none: 3.0, quad,
// 5.0, 5.1, 6.1 and 7.1 in their usual channel order.
DWORD UsualChannelMask(WORD channels)
{
    // The caller passes 3 to 8 channels only, so the default case stands for 8.
    switch (channels) {
    case 3: return kFrontLeft | kFrontRight | kFrontCentre;
    case 4: return kFrontLeft | kFrontRight | kBackLeft | kBackRight;
    case 5: return kFrontLeft | kFrontRight | kFrontCentre | kBackLeft | kBackRight;
    case 6: return kFrontLeft | kFrontRight | kFrontCentre | kLowFrequency | kBackLeft | kBackRight;
    case 7: return kFrontLeft | kFrontRight | kFrontCentre | kLowFrequency | kBackCentre | kSideLeft | kSideRight;
    default:
        return kFrontLeft | kFrontRight | kFrontCentre | kLowFrequency | kBackLeft | kBackRight | kSideLeft |
               kSideRight;
    }
}

// One speaker's share of the left and right output, after ITU-R BS.775:
// left and right speakers to their own side, centre ones to both at -3 dB,
// surround ones to their side at -3 dB; the LFE channel is not part of it.
std::array<float, 2> SpeakerShares(DWORD speaker)
{
    // The argument must be a single bit. The low frequency speaker and bits without a name here
    // reach the default and add nothing to either side.
    switch (speaker) {
    case kFrontLeft:
    case kFrontLeftOfCentre:
    case kTopFrontLeft: return {1.0f, 0.0f};
    case kFrontRight:
    case kFrontRightOfCentre:
    case kTopFrontRight: return {0.0f, 1.0f};
    case kFrontCentre:
    case kBackCentre:
    case kTopCentre:
    case kTopFrontCentre:
    case kTopBackCentre: return {kMinus3dB, kMinus3dB};
    case kBackLeft:
    case kSideLeft:
    case kTopBackLeft: return {kMinus3dB, 0.0f};
    case kBackRight:
    case kSideRight:
    case kTopBackRight: return {0.0f, kMinus3dB};
    default: return {0.0f, 0.0f};
    }
}

// Each channel's shares: channel i feeds the i-th speaker the mask names,
// lowest bit first; channels beyond the named speakers are left out.
std::vector<std::array<float, 2>> ChannelShares(WORD channels, DWORD mask)
{
    if (mask == 0)
        mask = UsualChannelMask(channels);
    // Shares start at zero, so a channel left without a speaker stays silent. With 4 channels and
    // a mask of two bits, channels 2 and 3 are not heard.
    std::vector<std::array<float, 2>> shares(channels, {0.0f, 0.0f});
    for (WORD channel = 0; channel < channels && mask != 0; ++channel) {
        // A number ANDed with its two's complement negative keeps only its lowest set bit: 0x0C
        // gives 0x04, the front centre. Clearing that bit below leaves 0x08 for the next channel.
        const DWORD speaker = mask & (~mask + 1);
        shares[channel] = SpeakerShares(speaker);
        mask &= ~speaker;
    }
    return shares;
}

// G.711 expansion of one companded byte to a 16-bit sample.
std::int16_t ExpandMuLaw(BYTE coded)
{
    // Mu-law bytes are stored inverted. After the inversion bit 7 is the sign, bits 4 to 6 the
    // segment and bits 0 to 3 the step. The bias 0x84 is added before the shift and taken off
    // after it, so 0xFF gives 0 and 0x00 gives 132 - (252 << 7) = -32124.
    const int value = static_cast<BYTE>(~coded);
    const int magnitude = (((value & 0x0F) << 3) + 0x84) << ((value & 0x70) >> 4);
    return static_cast<std::int16_t>((value & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

std::int16_t ExpandALaw(BYTE coded)
{
    // A-law inverts every other bit, and here a set sign bit means positive, the opposite of
    // mu-law. The 8 in both branches puts the result in the middle of its step. Thus 0xD5 becomes
    // 0x80 and gives 8, while 0x2A becomes 0x7F and gives -(504 << 6) = -32256.
    const int value = coded ^ 0x55;
    const int segment = (value & 0x70) >> 4;
    int magnitude = (value & 0x0F) << 4;
    if (segment == 0)
        magnitude += 8;
    else
        magnitude = (magnitude + 0x108) << (segment - 1);
    return static_cast<std::int16_t>((value & 0x80) ? magnitude : -magnitude);
}

void PutWord(BYTE* out, std::int16_t value)
{
    // Going through the unsigned type keeps the bit pattern: -2 is 0xFFFE and is stored as FE, FF.
    const auto bits = static_cast<WORD>(value);
    out[0] = static_cast<BYTE>(bits);
    out[1] = static_cast<BYTE>(bits >> 8);
}

// One sample of `bytes` bytes, integer PCM (8-bit unsigned, wider signed) or
// float, scaled to ±1.
float SampleValue(const BYTE* in, WORD bytes, bool floatSamples)
{
    // For admits floats of 4 or 8 bytes only. They are copied out with memcpy because a sample may
    // start at an address not aligned for its type.
    if (floatSamples) {
        if (bytes == 8) {
            double value = 0;
            std::memcpy(&value, in, sizeof value);
            return static_cast<float>(value);
        }
        float value = 0;
        std::memcpy(&value, in, sizeof value);
        return value;
    }
    if (bytes == 1)
        return static_cast<float>((in[0] - 128) / 128.0);
    std::uint32_t bits = 0;
    // The bytes are placed at the top of the 32-bit word, so the sample's sign bit lands in bit 31
    // and one divisor serves each width. The 24-bit bytes 00 00 40 are shifted by 8, 16 and 24,
    // make 0x40000000 and give 0.5.
    for (WORD i = 0; i < bytes; ++i)
        bits |= std::uint32_t{in[i]} << (8 * (i + 4 - bytes));
    return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
}

bool IsIntegerSampleSize(WORD bits)
{
    // Whole bytes only, so that bits / 8 is exact where the sample size is derived.
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

std::optional<SampleDecoding> SampleDecoding::For(const WaveLayout& layout)
{
    static_assert(std::endian::native == std::endian::little, "float samples are read in place");
    SampleDecoding decoding;
    // These values describe a plain copy, the default kind; the cases below overwrite only what
    // their conversion changes.
    decoding.m_bStereo = layout.IsStereo();
    decoding.m_wFileBlockAlign = layout.wBlockAlign;
    decoding.m_wFormatTag = WAVE_FORMAT_PCM;
    decoding.m_wBitsPerSample = layout.wBitsPerSample;
    decoding.m_wBlockAlign = layout.wBlockAlign;
    const WORD channels = layout.wChannels;
    const bool oneOrTwo = channels == 1 || channels == 2;

    switch (layout.encoding) {
    case WaveEncoding::Pcm:
        // Leaving the switch leads to the mixdown below.
        if (layout.bExtensible && channels > 2)
            break;
        // Samples of 24 bits in 4 bytes each, the low three significant,
        // when the record says exactly that; otherwise the device judges
        // the format as it stands.
        if (!layout.bExtensible && oneOrTwo && layout.wBitsPerSample == 24 && layout.wBlockAlign == 4 * channels &&
            layout.dwAvgBytesPerSec == DWORD{layout.wBlockAlign} * layout.dwSamplesPerSec) {
            // The block align stays as it is, since both forms take 4 bytes a sample. A stereo
            // file at 48000 Hz qualifies with a block align of 8 and 384000 bytes a second.
            decoding.m_kind = Kind::LowJustified24;
            decoding.m_wBitsPerSample = 32;
        }
        return decoding;
    case WaveEncoding::IeeeFloat:
        if (layout.bExtensible && channels > 2)
            break;
        decoding.m_wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
        return decoding;
    case WaveEncoding::MuLaw:
    case WaveEncoding::ALaw:
        // Decode reads one byte per sample with no gaps, so the frame must be exactly one byte a
        // channel.
        if (!oneOrTwo || layout.wBitsPerSample != 8 || layout.wBlockAlign != channels)
            return std::nullopt;
        decoding.m_kind = layout.encoding == WaveEncoding::MuLaw ? Kind::MuLaw : Kind::ALaw;
        decoding.m_wBitsPerSample = 16;
        decoding.m_wBlockAlign = static_cast<WORD>(2 * channels);
        return decoding;
    case WaveEncoding::Other: return std::nullopt;
    }

    // An extensible file of more channels than two.
    const bool floatSamples = layout.encoding == WaveEncoding::IeeeFloat;
    const WORD bits = layout.wBitsPerSample;
    const bool sampleSizeKnown = floatSamples ? bits == 32 || bits == 64 : IsIntegerSampleSize(bits);
    // The frame must be packed, as Decode finds a channel at channel * sample bytes: six 16-bit
    // channels need a block align of 12. The check also keeps the file's block align above zero,
    // which CSoundBuffer::LoadDecoded relies on when it divides by it.
    if (channels > kMostDownmixedChannels || !sampleSizeKnown || layout.wBlockAlign != channels * bits / 8)
        return std::nullopt;
    decoding.m_kind = Kind::Downmix;
    decoding.m_wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    decoding.m_wBitsPerSample = 32;
    // Two 32-bit floats, left then right; Decode copies exactly this many bytes per frame.
    decoding.m_wBlockAlign = 8;
    decoding.m_bStereo = true;
    decoding.m_wFileChannels = channels;
    decoding.m_wSampleBytes = static_cast<WORD>(bits / 8);
    decoding.m_bFloatSamples = floatSamples;
    decoding.m_shares = ChannelShares(channels, layout.dwChannelMask);
    return decoding;
}

DWORD SampleDecoding::BufferBytes(DWORD fileBytes) const
{
    // A verbatim size passes through whole, even with a partial frame at its end; the zero test
    // guards the division below.
    if (IsVerbatim() || m_wFileBlockAlign == 0)
        return fileBytes;
    // Dividing first drops a partial frame. For six 16-bit channels, 1000 bytes hold 83 frames of
    // 12 bytes and need 83 * 8 = 664 bytes.
    return fileBytes / m_wFileBlockAlign * m_wBlockAlign;
}

void SampleDecoding::Decode(const BYTE* file, DWORD frames, BYTE* buffer) const
{
    // Used by the kinds that convert sample by sample, which For grants to one or two channels
    // only.
    const std::size_t samples = std::size_t{frames} * (m_bStereo ? 2 : 1);
    switch (m_kind) {
    case Kind::Verbatim: std::memcpy(buffer, file, std::size_t{frames} * m_wFileBlockAlign); return;
    case Kind::MuLaw:
        for (std::size_t i = 0; i < samples; ++i)
            PutWord(buffer + 2 * i, ExpandMuLaw(file[i]));
        return;
    case Kind::ALaw:
        for (std::size_t i = 0; i < samples; ++i)
            PutWord(buffer + 2 * i, ExpandALaw(file[i]));
        return;
    case Kind::LowJustified24:
        for (std::size_t i = 0; i < samples; ++i) {
            const BYTE* in = file + 4 * i;
            BYTE* out = buffer + 4 * i;
            // Moves the three significant bytes up by one and ignores the fourth: 56 34 12 00
            // becomes 00 56 34 12, the value 0x12345600.
            out[0] = 0;
            out[1] = in[0];
            out[2] = in[1];
            out[3] = in[2];
        }
        return;
    case Kind::Downmix:
        for (DWORD frame = 0; frame < frames; ++frame) {
            const BYTE* in = file + std::size_t{frame} * m_wFileBlockAlign;
            // The shares are summed without scaling back, so 5.1 at full scale on all speakers
            // gives 1 + 0.7071 + 0.7071, about 2.414, on each side.
            std::array<float, 2> mixed{0.0f, 0.0f};
            for (WORD channel = 0; channel < m_wFileChannels; ++channel) {
                const float value = SampleValue(in + channel * m_wSampleBytes, m_wSampleBytes, m_bFloatSamples);
                mixed[0] += m_shares[channel][0] * value;
                mixed[1] += m_shares[channel][1] * value;
            }
            std::memcpy(buffer + std::size_t{frame} * m_wBlockAlign, mixed.data(), sizeof mixed);
        }
        return;
    }
}
