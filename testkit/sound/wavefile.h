// Canonical PCM wave files, the one writer the tests, the benchmarks and the
// demo sounds share: the 44-byte RIFF header ("RIFF", "WAVE", a 16-byte
// "fmt " chunk, "data"), sample bytes from values in −1 … 1, sine tones, and
// any header bytes a test wants to try.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

struct WaveFormat {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 16;
};

// `value` as 2 or 4 little-endian bytes, appended.
void AppendLittleEndian16(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);
// A chunk's four-character id ("RIFF", "fmt ", ...), appended.
void AppendChunkId(std::vector<std::uint8_t>& out, std::string_view id);

// The 16-byte "fmt " record of `format` (average bytes = rate × block align),
// followed by `extraBytes` zero bytes (2 gives the 18-byte form).
std::vector<std::uint8_t> FmtBody(const WaveFormat& format, std::size_t extraBytes = 0);
// The canonical 44-byte header for `format` with the given data size.
std::vector<std::uint8_t> CanonicalHeader(const WaveFormat& format, std::uint32_t dataSize);

// Appends one sample, `value` clamped to −1 … 1, as `bitsPerSample` bits:
// 8-bit unsigned, or 16-, 24- or 32-bit signed little-endian.
void AppendPcmSample(std::vector<std::uint8_t>& out, int bitsPerSample, double value);
// Every value in turn, as AppendPcmSample writes it.
std::vector<std::uint8_t> PcmSamples(int bitsPerSample, const std::vector<double>& values);

// 16-bit samples of a sine tone, `channels` interleaved copies.
std::vector<std::uint8_t> SineSamples16(double frequency, double seconds, std::uint32_t sampleRate, int channels = 1,
                                        double amplitude = 0.5);
// 8-bit unsigned samples of a sine tone, mono.
std::vector<std::uint8_t> SineSamples8(double frequency, double seconds, std::uint32_t sampleRate,
                                       double amplitude = 0.5);

// Writes the bytes to path; throws std::runtime_error if it cannot.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The canonical header and the samples.
void WriteWave(const std::filesystem::path& path, const WaveFormat& format, const std::vector<std::uint8_t>& samples);
// The canonical header and `dataBytes` of sample data: `block` written over
// and over (the last copy cut short), so that a file of a gigabyte never
// sits in memory.
void WriteRepeatingWave(const std::filesystem::path& path, const WaveFormat& format,
                        const std::vector<std::uint8_t>& block, std::uint32_t dataBytes);

// A 16-bit sine tone, every channel alike.
struct ToneWave {
    std::uint16_t channels = 2;
    std::uint32_t sampleRate = 44100;
    double frequency = 440.0;
    double amplitude = 0.25; // of full scale
};
// A file of `dataBytes` (whole frames) of the tone: one second of it,
// repeated.
void WriteToneWave(const std::filesystem::path& path, const ToneWave& tone, std::uint32_t dataBytes);

} // namespace testkit
