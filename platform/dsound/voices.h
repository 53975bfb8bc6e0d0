// The engine sources that play one buffer. A mono buffer has one source,
// placed beside the listener's head where the engine's own panning gives
// the two output channels exactly the gains asked for (see PanForGains); a
// stereo buffer has two, one hard left and one hard right, each with its
// channel's gain. Two sources are always started, stopped and changed
// together, so they stay sample-aligned.
//
// Stop stops the sources and keeps the frame they reached (rather than
// pausing them): a source started anew mixes at exactly the gains and pitch
// it was last given, so whatever changed while the buffer was stopped is
// heard from the first frame of the next Play, while changes made during
// play still glide over one engine update.
//
// Frames are the buffer's own: for samples the engine keeps upsampled, the
// sources' positions are that many times as many engine frames.
#pragma once

#include "al_engine.h"
#include "rate_conversion.h"

#include "dsound/dsound.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace dsound {

class Voices {
public:
    // Sources in the engine's current context: one playing `leftBuffers`
    // alone when `rightBuffers` is empty (mono sound), otherwise one for
    // each. Each source plays its engine buffers one after the other, and
    // a looping one wraps from the end of the last to the first; the
    // buffers hold samples converted as `conversion` says. DS_OK, or
    // DSERR_OUTOFMEMORY when the engine has no sources left.
    static HRESULT Create(AlEngine& engine, std::span<const ALuint> leftBuffers, std::span<const ALuint> rightBuffers,
                          const RateConversion& conversion, std::unique_ptr<Voices>& voices);
    Voices(AlEngine& engine, unsigned upsampling);
    ~Voices();
    Voices(const Voices&) = delete;
    Voices& operator=(const Voices&) = delete;

    // Plays from where the sources stand: where Stop left them, or from the
    // beginning.
    bool Play(bool looping);
    // Stops and keeps the position.
    void Stop();
    // Sources that have not played yet stand where Stop would have left
    // them at `frame`.
    void StopAt(DWORD frame);
    bool IsPlaying() const;
    // The frame the sources are at: where they play or were stopped, 0 once
    // a one-shot has ended.
    DWORD FrameOffset() const;
    // Gains of the two output channels, and the playback rate factor.
    void SetMix(float leftGain, float rightGain, float pitch);

private:
    HRESULT Attach(std::span<const ALuint> leftBuffers, std::span<const ALuint> rightBuffers, bool engineSinc);
    DWORD EngineFrameOffset() const;
    ALint State() const;
    ALsizei Count() const { return m_sources[1] ? 2 : 1; }

    AlEngine& m_engine;
    unsigned m_nUpsampling;
    std::array<ALuint, 2> m_sources{};
    // Where Stop left the sources, in engine frames, while they wait for
    // the next Play.
    bool m_bStopped = false;
    std::uint64_t m_stoppedEngineFrame = 0;
};

} // namespace dsound
