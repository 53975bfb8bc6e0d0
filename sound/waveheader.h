// The first 44 bytes of a wave file, decoded as the canonical layout: a
// "fmt " chunk of 16 bytes directly followed by the "data" chunk, the
// samples starting at byte 44. Decoding reads every field from its fixed
// offset whatever the file holds there; the chunks of a RIFF WAVE file are
// walked by ReadWaveLayout (wavelayout.h), which falls back on these fixed
// fields only for a file whose chunks cannot be walked.
#pragma once

#include "wintypes/wintypes.h"

#include <array>
#include <cstddef>
#include <istream>
#include <optional>

struct WaveHeader {
    static constexpr std::size_t kSize = 44;
    // Where the samples begin.
    static constexpr LONG kDataOffset = 44;

    DWORD dwRiffId; // "RIFF"
    DWORD dwRiffSize;
    DWORD dwWaveId; // "WAVE"
    DWORD dwFmtId;  // "fmt "
    DWORD dwFmtSize;
    WORD wFormatTag; // not used: the samples are always taken as PCM
    WORD wChannels;  // more than 1 means stereo
    DWORD dwSamplesPerSec;
    DWORD dwAvgBytesPerSec; // not used: recomputed from rate and block align
    WORD wBlockAlign;       // bytes per sample frame
    WORD wBitsPerSample;
    DWORD dwDataId;   // "data"
    DWORD dwDataSize; // number of sample bytes

    // The fields of 44 little-endian bytes.
    static WaveHeader Decode(const std::array<BYTE, kSize>& bytes);

    bool IsStereo() const { return wChannels > 1; }
};

// Reads the header as one item from where the file stands (its start, for a
// file just opened). Empty when the file holds fewer than 44 bytes there.
std::optional<WaveHeader> ReadWaveHeader(std::istream& file);
