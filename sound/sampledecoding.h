// How a wave file's samples become the samples of its sound buffer.
//
// Most files are copied as they are: integer PCM (8, 16, 24 or 32 bits,
// mono or stereo) and IEEE float (32 or 64 bits), which the device takes
// as they stand. Some are converted as they load:
// - µ-law and A-law samples are expanded to 16-bit PCM;
// - 24-bit PCM in 4-byte containers with the low three bytes significant
//   (a plain PCM record whose block align is 4 bytes a channel, as ALSA's
//   recorder writes its S24_LE format) is moved to the top of 32-bit PCM;
// - an extensible file of 3 to 8 channels is mixed down to stereo floats
//   with the ITU-R BS.775 coefficients (front channels to their side,
//   centre and surround channels at -3 dB, the LFE channel left out), its
//   channel mask saying which channel is which (the usual order when it
//   has none).
// Every other encoding is refused.
#pragma once

#include "sound/wavelayout.h"

#include <array>
#include <optional>
#include <vector>

class SampleDecoding {
public:
    // How the samples of `layout` load; empty for samples that cannot play.
    static std::optional<SampleDecoding> For(const WaveLayout& layout);

    // The buffer's format: WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT.
    WORD FormatTag() const { return m_wFormatTag; }
    WORD BitsPerSample() const { return m_wBitsPerSample; }
    WORD BlockAlign() const { return m_wBlockAlign; }
    bool IsStereo() const { return m_bStereo; }

    // True when the file's bytes are the buffer's bytes.
    bool IsVerbatim() const { return m_kind == Kind::Verbatim; }
    // Bytes of one frame in the file.
    WORD FileBlockAlign() const { return m_wFileBlockAlign; }
    // The buffer's size for `fileBytes` of samples: the whole frames among
    // them, converted.
    DWORD BufferBytes(DWORD fileBytes) const;
    // Converts `frames` whole frames of file bytes into buffer bytes.
    void Decode(const BYTE* file, DWORD frames, BYTE* buffer) const;

private:
    enum class Kind { Verbatim, MuLaw, ALaw, LowJustified24, Downmix };

    Kind m_kind = Kind::Verbatim;
    WORD m_wFormatTag = 0;
    WORD m_wBitsPerSample = 0;
    WORD m_wBlockAlign = 0;
    bool m_bStereo = false;
    WORD m_wFileBlockAlign = 0;
    // Downmix only: the file's channels, the bytes and kind of each sample,
    // and each channel's share of the left and right output.
    WORD m_wFileChannels = 0;
    WORD m_wSampleBytes = 0;
    bool m_bFloatSamples = false;
    std::vector<std::array<float, 2>> m_shares;
};
