// Files a user might throw at the program, written into a test's folder,
// each with what opening it must lead to.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

enum class Outcome {
    Plays,            // a document whose sound plays
    SilentDocument,   // a document without a buffer, and no message
    BufferRefused,    // a document, after "Error - DS - CreateSoundBuffer"
    DataMissing,      // a document with a buffer, after "Error - DS - Reading Data"
    FrameworkRefuses, // the framework's own message, and no document
};

struct SampleFile {
    std::string name;
    std::filesystem::path path;
    Outcome outcome;
};

// The message opening a file with this outcome shows, or empty for none (or
// for the framework's, whose text is its own).
std::string ExpectedSoundMessage(Outcome outcome);

// A folder of its own for one test, under the test's scratch folder.
std::filesystem::path TestFolder(const std::string& name);

// Tones in each sample layout, and the malformed kinds next to them: data
// shorter than declared, a file under 44 bytes, a format the device
// refuses, a declared data size of 4 GiB, a missing path and a folder.
std::vector<SampleFile> WriteSampleFiles(const std::filesystem::path& folder);

// A short loud tone: 16-bit mono at 44.1 kHz, `seconds` long at `frequency`.
void WriteTone(const std::filesystem::path& path, double frequency = 440, double seconds = 1.0);
// A canonical header declaring `declaredBytes` of 8-bit mono, with
// `presentBytes` of samples after it.
void WriteDeclaring(const std::filesystem::path& path, std::uint32_t declaredBytes, std::size_t presentBytes);

} // namespace reliability
