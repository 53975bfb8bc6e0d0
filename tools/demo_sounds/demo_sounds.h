// The demo sounds the program is shown with, made here from nothing but
// arithmetic, so that every build writes the same bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace demo {

struct Sound {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;      // 8 or 16
    std::vector<double> samples; // interleaved, each in −1 … 1
};

// A C major chord (C4, E4, G4) for three seconds, spread a little across
// 16-bit stereo.
Sound Chord();
// A rising sweep from 200 Hz to 2 kHz in three seconds, 16-bit mono.
Sound Sweep();
// Two seconds of a four-beat click pattern at 120 beats per minute, the
// first beat accented, 8-bit mono: played looping it keeps the beat.
Sound Clicks();

struct NamedSound {
    std::string fileName;
    Sound sound;
};

std::vector<NamedSound> AllDemoSounds();

// Writes the sound as a canonical PCM wave file; throws std::runtime_error
// if the file cannot be written.
void WriteWave(const std::filesystem::path& path, const Sound& sound);

} // namespace demo
