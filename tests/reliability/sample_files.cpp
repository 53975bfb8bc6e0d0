/*
 * Builds the wave files the reliability tests open and pairs each with the outcome it must lead
 * to. TestFolder supplies an empty folder, WriteSampleFiles fills it through the tone and header
 * writers, and ExpectedSoundMessage gives the text that belongs to an outcome. Well-formed files
 * get headers that match their samples, while WriteDeclaring lets the declared and present sizes
 * differ.
 */
#include "tests/reliability/sample_files.h"

#include "testkit/sound/pcm_tone.h"
#include "testkit/sound/wavefile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace reliability {

namespace {

using testkit::PcmFormat;
using testkit::WaveFormat;

void WriteToneIn(const std::filesystem::path& path, const PcmFormat& format, double frequency, double seconds)
{
    const WaveFormat header{.channels = format.channels,
                            .sampleRate = format.sampleRate,
                            .blockAlign = format.BlockAlign(),
                            .bitsPerSample = format.bitsPerSample};
    testkit::WriteWave(path, header, testkit::ToneSamples(format, seconds, {frequency}));
}

} // namespace

std::string ExpectedSoundMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::BufferRefused: return "Error - DS - CreateSoundBuffer";
    case Outcome::DataMissing: return "Error - DS - Reading Data";
    // Covers both the outcomes without a message and FrameworkRefuses, so callers must tell those
    // apart themselves.
    default: return {};
    }
}

std::filesystem::path TestFolder(const std::string& name)
{
    // Without the variable, gtest's temporary folder serves as the base.
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    const std::filesystem::path base = scratch ? scratch : ::testing::TempDir();
    const std::filesystem::path folder = base / "files" / name;
    // Clears what an earlier run left behind. A second call with the same name therefore deletes
    // the files written after the first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteTone(const std::filesystem::path& path, double frequency, double seconds)
{
    WriteToneIn(path, {1, 44100, 16}, frequency, seconds);
}

void WriteDeclaring(const std::filesystem::path& path, std::uint32_t declaredBytes, std::size_t presentBytes)
{
    auto bytes = testkit::CanonicalHeader({.channels = 1, .sampleRate = 22050, .blockAlign = 1, .bitsPerSample = 8},
                                          declaredBytes);
    // Grows from whatever length the header has. 0x80 is the midpoint of unsigned 8-bit samples,
    // so the data present is silence.
    bytes.resize(bytes.size() + presentBytes, 0x80);
    testkit::WriteFile(path, bytes);
}

std::vector<SampleFile> WriteSampleFiles(const std::filesystem::path& folder)
{
    // The code below fills these in by index, so a new entry or a change of order must be matched
    // there.
    std::vector<SampleFile> files = {
        {"mono 16-bit tone", folder / "mono16.wav", Outcome::Plays},
        {"stereo 16-bit tone", folder / "stereo16.wav", Outcome::Plays},
        {"mono 8-bit tone", folder / "mono8.wav", Outcome::Plays},
        {"stereo 24-bit tone", folder / "stereo24.wav", Outcome::Plays},
        {"data shorter than declared", folder / "truncated.wav", Outcome::DataMissing},
        {"under 44 bytes", folder / "short.wav", Outcome::SilentDocument},
        {"12-bit samples", folder / "twelve-bits.wav", Outcome::BufferRefused},
        {"4 GiB declared", folder / "four-gib.wav", Outcome::BufferRefused},
        {"missing file", folder / "missing.wav", Outcome::FrameworkRefuses},
        {"a folder", folder / "folder.wav", Outcome::FrameworkRefuses},
    };
    WriteTone(files[0].path, 440);
    WriteToneIn(files[1].path, {2, 44100, 16}, 550, 1.0);
    WriteToneIn(files[2].path, {1, 22050, 8}, 660, 1.0);
    WriteToneIn(files[3].path, {2, 48000, 24}, 770, 1.0);
    // At 22050 bytes a second this declares 2 seconds and holds 0.2.
    WriteDeclaring(files[4].path, 44100, 4410);
    // Twenty bytes are too few for a 44-byte header.
    testkit::WriteFile(files[5].path, std::vector<std::uint8_t>(20, 'R'));
    // 12-bit samples in 2-byte blocks: 800 bytes make 400 samples, so the size is consistent and
    // only the format is unusual.
    testkit::WriteWave(files[6].path, {.channels = 1, .sampleRate = 8000, .blockAlign = 2, .bitsPerSample = 12},
                       std::vector<std::uint8_t>(800, 0));
    // Declares one byte less than 4 GiB. The slightly smaller claims in lying_header_test.cpp are
    // expected to open with a buffer instead.
    WriteDeclaring(files[7].path, 0xFFFFFFFF, 64);
    // Index 8 is skipped on purpose, since that path must not exist. This one exists under a .wav
    // name but is a folder.
    std::filesystem::create_directory(files[9].path);
    return files;
}

} // namespace reliability
