// Moves frames between the program's interleaved PCM bytes and the engine's
// per-channel sample buffers, widening 8-bit samples to 16 bits,
// converting 24- and 32-bit integers to floats and 64-bit floats to 32-bit
// ones (clipping floats to ±1), and back.
#pragma once

#include "sample_layout.h"

#include <array>

namespace dsound {

// One pointer per channel to the start of that channel's engine samples.
using ChannelSamples = std::array<void*, 2>;

// Writes `count` program frames into the channel buffers from `firstFrame`.
void StoreFrames(const SampleLayout& layout, const BYTE* program, DWORD count, const ChannelSamples& channels,
                 DWORD firstFrame);

// Reads `count` frames from `firstFrame` of the channel buffers back into
// program bytes.
void LoadFrames(const SampleLayout& layout, const ChannelSamples& channels, DWORD firstFrame, DWORD count,
                BYTE* program);

} // namespace dsound
