/*
 * Builds the starting inputs for fuzz targets in memory and can write them out, one file per seed.
 * Wave inputs come about in two ways: a canonical header with counted sample bytes, which may then
 * be patched or spliced, and lists of chunks joined by the testkit. Messages pass through the
 * encoder the program itself provides, while key files are literal text. A lookup by target name
 * picks the list, and both the replay test and the corpus writer go through it. No state is kept
 * here between calls.
 */
#include "tests/fuzz/seed_corpus.h"

#include "instance/shellrequest.h"
#include "testkit/sound/riff_chunks.h"
#include "testkit/sound/wavefile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fuzz {

namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::WaveFormat;

// Gives a repeatable pattern: 0, 37, 74, 111, 148, 185, 222, then 259 cut to 3. Because 37 is odd,
// all 256 byte values appear before the pattern starts over, and neighbouring bytes always differ.
Bytes Counting(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37);
    return bytes;
}

// Takes the declared and the real length separately, so a seed can claim more data than it
// carries, such as 4000 bytes declared over 100 present. Nothing here compares the two.
Bytes Wave(const WaveFormat& format, std::uint32_t declaredSize, std::size_t sampleBytes)
{
    Bytes bytes = testkit::CanonicalHeader(format, declaredSize);
    const Bytes samples = Counting(sampleBytes);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    return bytes;
}

Bytes WholeWave(const WaveFormat& format, std::uint32_t sampleBytes)
{
    return Wave(format, sampleBytes, sampleBytes);
}

// A header whose "fmt " chunk is `extra` bytes longer than 16, so that the
// fixed offsets from 36 on fall inside it.
Bytes LongFmtChunk(std::size_t extra)
{
    const WaveFormat format{.channels = 1, .sampleRate = 22050, .blockAlign = 1, .bitsPerSample = 8};
    Bytes canonical = WholeWave(format, 64);
    // Only the low byte of the chunk length is patched, which is enough while extra is at most
    // 239. With 2 extra bytes the length becomes 18, the "data" tag moves from 36 to 38 and the
    // samples from 44 to 46. The outer RIFF size keeps its old value.
    canonical[16] = static_cast<std::uint8_t>(16 + extra);
    canonical.insert(canonical.begin() + 36, extra, 0);
    return canonical;
}

// A chunk named `tag` of `length` bytes placed at `at`.
Bytes WithChunk(Bytes bytes, std::size_t at, const char* tag, std::uint32_t length)
{
    // Copies exactly four characters, so the tag must have at least that many.
    Bytes chunk(tag, tag + 4);
    // The length goes in low byte first: 10 becomes 0A 00 00 00.
    for (int i = 0; i < 4; ++i)
        chunk.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    // The tag and length already fill eight bytes, so a length of 10 gives a chunk of 18. An odd
    // length gets no pad byte, and the outer RIFF size is not raised.
    chunk.resize(8 + length, 'x');
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
    return bytes;
}

// The layouts real tools write, and the broken chunk structures next to
// them, each with a little data.
std::vector<Seed> ChunkLayoutSeeds()
{
    using testkit::ExtensibleFmtBody;
    using testkit::FmtBody;
    using testkit::RiffChunk;
    using testkit::RiffWave;
    const WaveFormat mono16{.channels = 1, .sampleRate = 44100, .blockAlign = 2, .bitsPerSample = 16};
    const WaveFormat stereo16{.channels = 2, .sampleRate = 44100, .blockAlign = 4, .bitsPerSample = 16};
    const WaveFormat mono24{.channels = 1, .sampleRate = 48000, .blockAlign = 3, .bitsPerSample = 24};
    const WaveFormat sixChannels{.channels = 6, .sampleRate = 48000, .blockAlign = 12, .bitsPerSample = 16};
    const WaveFormat float32{.formatTag = 3, .channels = 1, .sampleRate = 48000, .blockAlign = 4, .bitsPerSample = 32};
    const WaveFormat muLaw{.formatTag = 7, .channels = 1, .sampleRate = 8000, .blockAlign = 1, .bitsPerSample = 8};
    // 96 is a multiple of each block size above, so the data holds whole frames: 48 for mono16, 24
    // for float32 and 96 for muLaw. The FactChunk values below are these counts and must change
    // with this length.
    const Bytes data = Counting(96);
    // With empty bodies, a chunk walk advances by the eight header bytes alone, twenty times
    // before it meets the format.
    std::vector<RiffChunk> zeroLength(20, {"JUNK", {}});
    zeroLength.emplace_back("fmt ", FmtBody(mono16));
    zeroLength.emplace_back("data", data);
    // A third value in a chunk is a declared length that disagrees with its body, such as 4000
    // over 96 bytes. Adding the 8-byte chunk header to 0xFFFFFFF8 wraps to 0 in 32 bits, so a walk
    // that adds in that width would never leave the chunk.
    return {
        {"riff-list-before-data", RiffWave({{"fmt ", FmtBody(mono16)}, testkit::FfmpegInfoList(), {"data", data}})},
        {"riff-fact", RiffWave({{"fmt ", FmtBody(mono16, 2)}, testkit::FactChunk(48), {"data", data}})},
        {"riff-junk-before-fmt", RiffWave({{"JUNK", Bytes(28, 0)}, {"fmt ", FmtBody(mono16)}, {"data", data}})},
        {"riff-fmt-18", RiffWave({{"fmt ", FmtBody(mono16, 2)}, {"data", data}})},
        {"riff-extensible-16-stereo", RiffWave({{"fmt ", ExtensibleFmtBody(stereo16, 1)}, {"data", data}})},
        {"riff-extensible-24", RiffWave({{"fmt ", ExtensibleFmtBody(mono24, 1)}, {"data", data}})},
        {"riff-extensible-six-channels", RiffWave({{"fmt ", ExtensibleFmtBody(sixChannels, 1)}, {"data", data}})},
        {"riff-float", RiffWave({{"fmt ", FmtBody(float32)}, {"data", data}})},
        {"riff-float-extensible-fact",
         RiffWave({{"fmt ", ExtensibleFmtBody(float32, 3)}, testkit::FactChunk(24), {"data", data}})},
        {"riff-mu-law", RiffWave({{"fmt ", FmtBody(muLaw, 2)}, testkit::FactChunk(96), {"data", data}})},
        {"riff-odd-chunk-pad", RiffWave({{"fmt ", FmtBody(mono16)}, {"note", {'a', 'b', 'c'}}, {"data", data}})},
        {"riff-data-larger-than-file", RiffWave({{"fmt ", FmtBody(mono16)}, {"data", data, 4000}})},
        {"riff-chunk-past-end", RiffWave({{"fmt ", FmtBody(mono16)}, {"LIST", {'a', 'b'}, 0x10000}, {"data", data}})},
        {"riff-zero-length-chunks", RiffWave(zeroLength)},
        {"riff-size-wrapping", RiffWave({{"fmt ", FmtBody(mono16)}, {"LIST", {}, 0xFFFFFFF8}, {"data", data}})},
        {"riff-data-before-fmt", RiffWave({{"data", data}, {"fmt ", FmtBody(mono16)}, {"data", data}})},
        {"riff-short-fmt", RiffWave({{"fmt ", Bytes(14, 1)}, {"data", data}})},
    };
}

Bytes Request(instance::ShellRequestKind kind, std::string path, std::string printer = {}, std::string driver = {},
              std::string port = {}, bool startedWithDde = false)
{
    const instance::ShellRequest request{
        kind, std::move(path), std::move(printer), std::move(driver), std::move(port), startedWithDde};
    Bytes message = instance::EncodeShellRequest(request);
    // An empty result means the encoder refused the request. Throwing stops the run, where
    // returning it would put a zero-byte seed in the corpus under a name that promises a valid
    // message.
    if (message.empty())
        throw std::logic_error("a seed request the encoder refuses");
    return message;
}

} // namespace

std::vector<Seed> WaveFileSeeds()
{
    const WaveFormat mono8{.channels = 1, .sampleRate = 22050, .blockAlign = 1, .bitsPerSample = 8};
    const WaveFormat mono16{.channels = 1, .sampleRate = 44100, .blockAlign = 2, .bitsPerSample = 16};
    const WaveFormat stereo16{.channels = 2, .sampleRate = 44100, .blockAlign = 4, .bitsPerSample = 16};
    const WaveFormat stereo24{.channels = 2, .sampleRate = 48000, .blockAlign = 6, .bitsPerSample = 24};
    const WaveFormat mono32{.channels = 1, .sampleRate = 96000, .blockAlign = 4, .bitsPerSample = 32};
    const WaveFormat sixChannels{.channels = 6, .sampleRate = 48000, .blockAlign = 12, .bitsPerSample = 16};
    const WaveFormat noChannels{.channels = 0, .sampleRate = 8000, .blockAlign = 1, .bitsPerSample = 8};
    // Twelve bits need a two-byte block, so dividing the bits by 8 gives 1 and not the block size.
    const WaveFormat twelveBits{.channels = 1, .sampleRate = 8000, .blockAlign = 2, .bitsPerSample = 12};
    const WaveFormat noRate{.channels = 1, .sampleRate = 0, .blockAlign = 2, .bitsPerSample = 16};

    // Three seeds below are cut or spliced from copies of this one, so it must stay unmodified.
    const Bytes canonical = WholeWave(mono16, 200);
    // In "partial-frame", 7 bytes are one four-byte frame and 3 left over. "LIST" at 36 adds 18
    // bytes and moves the samples from 44 to 62; "JUNK" at 12 adds 14 and moves "fmt " to 26.
    std::vector<Seed> seeds = {
        {"mono8", WholeWave(mono8, 100)},
        {"mono16", canonical},
        {"stereo16", WholeWave(stereo16, 400)},
        {"stereo24", WholeWave(stereo24, 600)},
        {"mono32", WholeWave(mono32, 400)},
        {"six-channels", WholeWave(sixChannels, 480)},
        {"no-channels", WholeWave(noChannels, 50)},
        {"twelve-bits", WholeWave(twelveBits, 100)},
        {"no-rate", WholeWave(noRate, 100)},
        {"no-data", WholeWave(mono16, 0)},
        {"partial-frame", WholeWave(stereo16, 7)},
        {"data-short-of-declared", Wave(mono16, 4000, 100)},
        {"four-gib-declared", Wave(mono8, 0xFFFFFFFF, 16)},
        {"header-only", Wave(stereo16, 400, 0)},
        {"one-byte-short", Bytes(canonical.begin(), canonical.begin() + 43)},
        {"long-fmt-chunk", LongFmtChunk(2)},
        {"chunk-before-data", WithChunk(canonical, 36, "LIST", 10)},
        {"chunk-before-fmt", WithChunk(canonical, 12, "JUNK", 6)},
    };
    // The returned vector lives until the loop ends, so its elements can be moved from.
    for (Seed& seed : ChunkLayoutSeeds())
        seeds.push_back(std::move(seed));
    return seeds;
}

std::vector<Seed> ShellRequestSeeds()
{
    using Kind = instance::ShellRequestKind;
    // "longest-path" is one slash and kMaxShellRequestField - 1 letters, which lands exactly on
    // the limit; one more byte would pass it.
    return {
        {"open", Request(Kind::Open, "/home/user/sound.wav")},
        {"open-from-shell", Request(Kind::Open, "/srv/a b/sound.wav", {}, {}, {}, true)},
        {"print", Request(Kind::Print, "/tmp/x.wav", {}, {}, {}, true)},
        {"print-to", Request(Kind::PrintTo, "/tmp/x.wav", "Office Printer", "driver", "port 1")},
        {"dde-only", Request(Kind::DdeOnly, {}, {}, {}, {}, true)},
        {"awkward-path", Request(Kind::Open, "/tmp/-lead \"quoted\"\nnew line \xff\xfe.wav")},
        {"longest-path", Request(Kind::Open, std::string("/").append(instance::kMaxShellRequestField - 1, 'p'))},
    };
}

std::vector<Seed> KeyFileSeeds()
{
    // Takes a std::string because its length is explicit, so a NUL inside the bytes survives.
    const auto text = [](const char* name, const std::string& bytes) {
        return Seed{name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    };
    // "value-bytes" needs its explicit length of 11, since its first byte is NUL. Its literal is
    // split after \0 because "\01" would read as a single octal escape.
    return {
        text("profile", "[Other]\nKey=1\n\n[Recent%20File%20List]\nFile1=/home/u/a.wav\nFile2=\"/x/ a,b.wav \"\n"
                        "File3=@ByteArray(/x/\\xff\\xfe.wav)\nFile4=/x/tab\\tq\\\"\\\\.wav\n"),
        text("profile-duplicates", "[Recent%20File%20List]\nFile1=/a\nFile1=/b\n[Recent%20File%20List]\nFile2=@@at\n"),
        text("mimeapps", "[Added Associations]\naudio/x-wav=a.desktop;\n\n[Default Applications]\n"
                         "text/plain=editor.desktop;\naudio/x-wav = b.desktop;corvale.desktop;\n\n"
                         "[Removed Associations]\naudio/x-wav=c.desktop;\n"),
        text("mimeapps-crlf", "[Default Applications]\r\naudio/x-wav=\r\n"),
        text("value-bytes", std::string("\0"
                                        "1\x7f\xc3\xa9 ;=,\"\\",
                                        11)),
    };
}

std::vector<Seed> FileOpenSeeds()
{
    const WaveFormat mono16{.channels = 1, .sampleRate = 44100, .blockAlign = 2, .bitsPerSample = 16};
    const Bytes wave = WholeWave(mono16, 64);
    // The index in this array becomes the seed's first byte, so the order is part of the input
    // format.
    const char* kinds[] = {"regular",      "pipe",   "pipe-with-writer", "folder",  "link-to-regular",
                           "link-to-pipe", "socket", "device",           "missing", "dangling-link"};
    std::vector<Seed> seeds;
    // The counter is one byte wide, so the array must stay under 256 entries for the loop to end.
    for (std::uint8_t kind = 0; kind < std::size(kinds); ++kind) {
        // Braces make a single byte holding kind; parentheses would make that many zero bytes.
        Bytes bytes{kind};
        bytes.insert(bytes.end(), wave.begin(), wave.end());
        seeds.push_back({kinds[kind], bytes});
    }
    // Kind 0 with nothing after it: a regular file without content.
    seeds.push_back({"empty-regular", Bytes{0}});
    return seeds;
}

std::vector<Seed> SeedsFor(const std::string& target)
{
    // Names must match exactly. Callers treat an empty list as an unknown target, so a listed
    // target must yield at least one seed.
    if (target == "key_files")
        return KeyFileSeeds();
    if (target == "wave_file")
        return WaveFileSeeds();
    if (target == "shell_request")
        return ShellRequestSeeds();
    if (target == "file_open")
        return FileOpenSeeds();
    return {};
}

void WriteSeeds(const std::vector<Seed>& seeds, const std::filesystem::path& folder)
{
    // An existing folder is accepted, and files in it under other names stay.
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds) {
        std::ofstream file(folder / seed.name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        // A file that could not be opened is caught here too, since writing to it leaves the
        // stream failed.
        if (!file)
            throw std::runtime_error("cannot write seed " + (folder / seed.name).string());
    }
}

} // namespace fuzz
