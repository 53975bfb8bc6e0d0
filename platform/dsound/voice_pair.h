// The two engine sources that play one buffer: one placed hard left and one
// hard right of the listener's head, so that each output channel's gain is
// set on its own. They are always started, paused and changed together, so
// they stay sample-aligned.
#pragma once

#include "al_extensions.h"

#include "dsound.h"

#include <array>
#include <memory>

namespace dsound {

class VoicePair {
public:
    // Sources in the current context playing `leftBuffer` on the left and
    // `rightBuffer` on the right (the same buffer for mono sound): DS_OK, or
    // DSERR_OUTOFMEMORY when the engine has no sources left.
    static HRESULT Create(const AlExtensions& extensions, ALuint leftBuffer, ALuint rightBuffer,
                          std::unique_ptr<VoicePair>& voices);
    explicit VoicePair(const AlExtensions& extensions);
    ~VoicePair();
    VoicePair(const VoicePair&) = delete;
    VoicePair& operator=(const VoicePair&) = delete;

    // Plays from where the sources stand: resumes paused ones, starts the
    // others from the beginning.
    bool Play(bool looping);
    // Stops and keeps the position.
    void Pause();
    bool IsPlaying() const;
    // The frame the sources are at: 0 unless playing or paused.
    DWORD FrameOffset() const;
    // Gains of the two output channels, and the playback rate factor.
    void SetMix(float leftGain, float rightGain, float pitch);

private:
    HRESULT Attach(ALuint leftBuffer, ALuint rightBuffer);

    const AlExtensions& m_extensions;
    std::array<ALuint, 2> m_sources{};
};

} // namespace dsound
