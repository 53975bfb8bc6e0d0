#include "sample_conversion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace dsound {

namespace {

// One codec per program sample size: the engine sample it becomes, and the
// conversion both ways. Program samples are little-endian.
struct UnsignedByteCodec {
    using Stored = std::uint8_t;
    static constexpr unsigned kBytes = 1;
    static Stored Encode(const BYTE* in) { return *in; }
    static void Decode(Stored value, BYTE* out) { *out = value; }
};

// Unsigned 8-bit samples widened to the top byte of signed 16-bit ones,
// which the engine mixes at the same level: (x - 128) / 128 either way.
struct WidenedByteCodec {
    using Stored = std::int16_t;
    static constexpr unsigned kBytes = 1;
    static Stored Encode(const BYTE* in) { return static_cast<Stored>((*in - 128) * 256); }
    static void Decode(Stored value, BYTE* out) { *out = static_cast<BYTE>((value >> 8) + 128); }
};

struct ShortCodec {
    using Stored = std::int16_t;
    static constexpr unsigned kBytes = 2;
    static Stored Encode(const BYTE* in) { return static_cast<Stored>(static_cast<std::uint16_t>(in[0] | in[1] << 8)); }
    static void Decode(Stored value, BYTE* out)
    {
        const auto bits = static_cast<std::uint16_t>(value);
        out[0] = static_cast<BYTE>(bits);
        out[1] = static_cast<BYTE>(bits >> 8);
    }
};

template <unsigned Bytes>
struct IntegerToFloatCodec {
    using Stored = float;
    static constexpr unsigned kBytes = Bytes;
    static constexpr double kFullScale = static_cast<double>(std::uint64_t{1} << (8 * Bytes - 1));

    // The sample is placed at the top of 32 bits, so that its sign bit is
    // the word's, and scaled from there to -1..1.
    static Stored Encode(const BYTE* in)
    {
        std::uint32_t bits = 0;
        for (unsigned i = 0; i < Bytes; ++i)
            bits |= std::uint32_t{in[i]} << (8 * (i + 4 - Bytes));
        return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
    }

    static void Decode(Stored value, BYTE* out)
    {
        const double scaled = std::clamp(std::nearbyint(value * kFullScale), -kFullScale, kFullScale - 1);
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled));
        for (unsigned i = 0; i < Bytes; ++i)
            out[i] = static_cast<BYTE>(bits >> (8 * i));
    }
};

// IEEE floats of 4 or 8 bytes, kept as 4-byte floats: a sample beyond ±1
// is clipped there (never left to wrap wherever the engine turns it into
// an integer), and one that is no number is silence.
template <typename Program>
struct FloatCodec {
    using Stored = float;
    static constexpr unsigned kBytes = sizeof(Program);

    static Stored Encode(const BYTE* in)
    {
        Program value;
        std::memcpy(&value, in, sizeof value);
        if (!(value == value))
            return 0.0f;
        return static_cast<Stored>(std::clamp(value, Program{-1}, Program{1}));
    }

    static void Decode(Stored value, BYTE* out)
    {
        const auto program = static_cast<Program>(value);
        std::memcpy(out, &program, sizeof program);
    }
};
static_assert(std::endian::native == std::endian::little, "program samples are little-endian");

template <typename Codec>
void Store(unsigned channels, const BYTE* program, DWORD count, const ChannelSamples& stores, DWORD firstFrame)
{
    // The engine's samples never overlap the program's bytes: saying so lets
    // the compiler convert many samples at once.
    for (unsigned c = 0; c < channels; ++c) {
        auto* __restrict out = static_cast<typename Codec::Stored*>(stores[c]) + firstFrame;
        const BYTE* __restrict in = program + c * Codec::kBytes;
        const unsigned stride = channels * Codec::kBytes;
        for (DWORD f = 0; f < count; ++f)
            out[f] = Codec::Encode(in + std::size_t{f} * stride);
    }
}

template <typename Codec>
void Load(unsigned channels, const ChannelSamples& stores, DWORD firstFrame, DWORD count, BYTE* program)
{
    for (unsigned c = 0; c < channels; ++c) {
        const auto* in = static_cast<const typename Codec::Stored*>(stores[c]) + firstFrame;
        BYTE* out = program + c * Codec::kBytes;
        for (DWORD f = 0; f < count; ++f, out += channels * Codec::kBytes)
            Codec::Decode(in[f], out);
    }
}

// Calls `action` with the codec for the layout's program sample size.
template <typename Action>
void WithCodec(const SampleLayout& layout, Action&& action)
{
    if (layout.floatSamples) {
        if (layout.bitsPerSample == 64)
            action(FloatCodec<double>{});
        else
            action(FloatCodec<float>{});
        return;
    }
    switch (layout.bitsPerSample) {
    case 8:
        if (layout.stored == StoredSample::UnsignedByte)
            action(UnsignedByteCodec{});
        else
            action(WidenedByteCodec{});
        break;
    case 16: action(ShortCodec{}); break;
    case 24: action(IntegerToFloatCodec<3>{}); break;
    default: action(IntegerToFloatCodec<4>{}); break;
    }
}

} // namespace

void StoreFrames(const SampleLayout& layout, const BYTE* program, DWORD count, const ChannelSamples& channels,
                 DWORD firstFrame)
{
    WithCodec(layout,
              [&]<typename Codec>(Codec) { Store<Codec>(layout.channels, program, count, channels, firstFrame); });
}

void LoadFrames(const SampleLayout& layout, const ChannelSamples& channels, DWORD firstFrame, DWORD count,
                BYTE* program)
{
    WithCodec(layout,
              [&]<typename Codec>(Codec) { Load<Codec>(layout.channels, channels, firstFrame, count, program); });
}

} // namespace dsound
