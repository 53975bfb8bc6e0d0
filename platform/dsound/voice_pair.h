// The two engine sources that play one buffer: one placed hard left and one
// hard right of the listener's head, so that each output channel's gain is
// set on its own. They are always started, stopped and changed together, so
// they stay sample-aligned.
//
// Stop rewinds the sources to a stopped state at the frame they reached
// (instead of pausing them): a stopped source starts at exactly the gains
// and pitch it was last given, so whatever changed while the buffer was
// stopped is heard from the first frame of the next Play, while changes
// made during play still glide over one engine update.
#pragma once

#include "al_engine.h"

#include "dsound.h"

#include <array>
#include <memory>

namespace dsound {

class VoicePair {
public:
    // Sources in the engine's current context playing `leftBuffer` on the
    // left and `rightBuffer` on the right (the same buffer for mono sound):
    // DS_OK, or DSERR_OUTOFMEMORY when the engine has no sources left.
    static HRESULT Create(AlEngine& engine, ALuint leftBuffer, ALuint rightBuffer,
                          std::unique_ptr<VoicePair>& voices);
    explicit VoicePair(AlEngine& engine);
    ~VoicePair();
    VoicePair(const VoicePair&) = delete;
    VoicePair& operator=(const VoicePair&) = delete;

    // Plays from where the sources stand: where Stop left them, or from the
    // beginning.
    bool Play(bool looping);
    // Stops and keeps the position.
    void Stop();
    bool IsPlaying() const;
    // The frame the sources are at: where they play or were stopped, 0 once
    // a one-shot has ended.
    DWORD FrameOffset() const;
    // Gains of the two output channels, and the playback rate factor.
    void SetMix(float leftGain, float rightGain, float pitch);

private:
    HRESULT Attach(ALuint leftBuffer, ALuint rightBuffer);
    ALint State() const;

    AlEngine& m_engine;
    std::array<ALuint, 2> m_sources{};
    // Where Stop left the sources, while they wait for the next Play.
    bool m_bStopped = false;
    DWORD m_dwStoppedFrame = 0;
};

} // namespace dsound
