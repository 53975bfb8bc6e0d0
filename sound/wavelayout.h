// Where a wave file's samples are and what they are.
//
// A file that starts "RIFF"..."WAVE" is read by its chunks: the first "fmt "
// chunk (16, 18, 40 bytes or more) gives the format, the first "data" chunk
// after it the size and position of the samples; every other chunk is
// skipped, with the pad byte after an odd-sized one. Any other file, and one
// whose chunks cannot be walked to a "fmt " and a "data" chunk inside the
// file, is read at the canonical 44-byte header's fixed offsets, its samples
// taken as PCM from byte 44.
#pragma once

#include "sound/waveheader.h"

#include <istream>
#include <optional>

enum class WaveEncoding {
    Pcm,       // integer PCM: format tag 1, or extensible with the PCM sub-format
    IeeeFloat, // 32- or 64-bit floats: tag 3, or extensible with the float sub-format
    ALaw,      // 8-bit A-law: tag 6
    MuLaw,     // 8-bit µ-law: tag 7
    Other,     // anything else: compressed, or a tag nobody knows
};

struct WaveLayout {
    WaveEncoding encoding = WaveEncoding::Pcm;
    WORD wChannels = 0;
    DWORD dwSamplesPerSec = 0;
    WORD wBlockAlign = 0;
    WORD wBitsPerSample = 0;
    DWORD dwAvgBytesPerSec = 0;
    // Read from an extensible format record, with its speaker positions
    // (0 when it names none).
    bool bExtensible = false;
    DWORD dwChannelMask = 0;
    DWORD dwDataSize = 0;
    // Byte position of the first sample.
    LONG lDataOffset = WaveHeader::kDataOffset;

    bool IsStereo() const { return wChannels > 1; }
};

// Reads the layout of the file from its start, leaving the stream ready for
// the samples to be read. Empty, as for the fixed header, when the file
// holds fewer than 44 bytes.
std::optional<WaveLayout> ReadWaveLayout(std::istream& file);
