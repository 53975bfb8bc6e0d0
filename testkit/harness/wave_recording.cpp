/*
 * Loads a wave file into 16-bit samples and cuts pieces out of the result. The reader takes in the
 * whole file, then walks its chunks: the fmt chunk must come first, as it tells how to decode the
 * data chunk, and the first data chunk ends the walk. Cutting by time or by channel copies samples
 * into a new recording and leaves the source as it was. Times are turned into whole frames, so the
 * channels stay aligned.
 */
#include "testkit/harness/wave_recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace e2e {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // The top byte is cast before its shift because a byte of 128 or more moved up 24 bits does
    // not fit a signed int. Nothing here checks the range, so callers make sure that all four
    // bytes exist.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool HasTag(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag)
{
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct Format {
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint16_t bitsPerSample;
};

Format ParseFormat(const std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t size, const std::string& name)
{
    if (size < 16 || at + 16 > bytes.size())
        throw std::runtime_error(name + ": short fmt chunk");
    const auto tag = Read16(bytes, at);
    // The eight bytes from offset 4 hold the sample rate and the byte rate; the latter and the
    // block size at offset 12 are not used.
    const Format format{Read16(bytes, at + 2), Read32(bytes, at + 4), Read16(bytes, at + 14)};
    if (tag != kFormatPcm && tag != kFormatExtensible)
        throw std::runtime_error(name + ": not PCM (format tag " + std::to_string(tag) + ")");
    if (format.channels == 0 || format.sampleRate == 0 || (format.bitsPerSample != 8 && format.bitsPerSample != 16))
        throw std::runtime_error(name + ": unsupported format");
    return format;
}

} // namespace

std::size_t Recording::Frames() const
{
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
}

double Recording::Duration() const
{
    return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
}

Recording Recording::Slice(double fromSeconds, double toSeconds) const
{
    const auto frameAt = [this](double seconds) {
        // Clamping comes before the cast, since converting a negative double to an unsigned type
        // is undefined. At 48000 Hz, 0.5 s gives frame 24000, and a time past the end gives
        // Frames().
        const double frame = std::clamp(std::floor(seconds * sampleRate), 0.0, static_cast<double>(Frames()));
        return static_cast<std::size_t>(frame);
    };
    const std::size_t from = frameAt(fromSeconds);
    // An end before the start gives an empty slice instead of a reversed iterator range.
    const std::size_t to = std::max(from, frameAt(toSeconds));
    Recording slice{sampleRate, channels, {}, bitsPerSample};
    slice.samples.assign(samples.begin() + static_cast<std::ptrdiff_t>(from * channels),
                         samples.begin() + static_cast<std::ptrdiff_t>(to * channels));
    return slice;
}

Recording Recording::Channel(int channel) const
{
    if (channel < 0 || channel >= channels)
        throw std::out_of_range("no channel " + std::to_string(channel));
    Recording mono{sampleRate, 1, {}, bitsPerSample};
    mono.samples.reserve(Frames());
    // Steps one frame at a time: channel 1 of a stereo recording takes samples 1, 3, 5 and so on.
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += channels)
        mono.samples.push_back(samples[i]);
    return mono;
}

Recording ReadWaveRecording(const std::filesystem::path& path)
{
    const std::string name = path.string();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + name);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE"))
        throw std::runtime_error(name + ": not a RIFF WAVE file");

    std::optional<Format> format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (HasTag(bytes, at, "fmt ")) {
            format = ParseFormat(bytes, body, size, name);
        } else if (HasTag(bytes, at, "data")) {
            if (!format)
                throw std::runtime_error(name + ": data before fmt");
            const std::size_t available = bytes.size() - body;
            // A header that claims 4000 bytes when 1000 are left gives 1000.
            const std::size_t length = (size == 0 || size > available) ? available : size;
            Recording recording{static_cast<int>(format->sampleRate), format->channels, {}, format->bitsPerSample};
            if (format->bitsPerSample == 16) {
                recording.samples.resize(length / 2);
                for (std::size_t i = 0; i < recording.samples.size(); ++i)
                    recording.samples[i] = static_cast<std::int16_t>(Read16(bytes, body + 2 * i));
            } else {
                recording.samples.resize(length);
                // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                for (std::size_t i = 0; i < length; ++i)
                    recording.samples[i] = static_cast<std::int16_t>((bytes[body + i] - 128) * 256);
            }
            // Drops an incomplete last frame: 5 stereo samples become 4, so the size stays a
            // multiple of the channel count.
            recording.samples.resize(recording.Frames() * recording.channels);
            return recording;
        }
        // Chunks are padded to an even length that their size leaves out: a body at 20 with size 5
        // puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    throw std::runtime_error(name + ": no data chunk");
}

} // namespace e2e
