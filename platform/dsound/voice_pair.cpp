/*
 * Plays one buffer through two sources, one per output channel, and remembers the frame where they
 * were stopped. Create builds the pair and passes it on only if Attach succeeds; after that Play,
 * Stop and SetMix act on both sources, while state and position are read from the left one alone.
 * The stopped frame links Stop to the next Play and to FrameOffset.
 */
#include "voice_pair.h"

namespace dsound {

VoicePair::VoicePair(AlEngine& engine) : m_engine(engine) {}

HRESULT VoicePair::Create(AlEngine& engine, ALuint leftBuffer, ALuint rightBuffer,
                          std::unique_ptr<VoicePair>& voices)
{
    auto made = std::make_unique<VoicePair>(engine);
    const HRESULT hr = made->Attach(leftBuffer, rightBuffer);
    if (SUCCEEDED(hr))
        voices = std::move(made);
    return hr;
}

HRESULT VoicePair::Attach(ALuint leftBuffer, ALuint rightBuffer)
{
    // Clears an error left by earlier calls, which the check below would otherwise take for a
    // failure to generate sources.
    alGetError();
    alGenSources(2, m_sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // Zero names tell the destructor that there is nothing to stop or delete.
        m_sources = {};
        return DSERR_OUTOFMEMORY;
    }
    const std::array<ALuint, 2> buffers = {leftBuffer, rightBuffer};
    const std::array<float, 2> sides = {-1.0f, 1.0f};
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        const ALuint source = m_sources[i];
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, sides[i], 0.0f, 0.0f);
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers[i]));
    }
    return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_GENERIC;
}

VoicePair::~VoicePair()
{
    if (m_sources[0]) {
        m_engine.SourcesStopped(m_sources[0]);
        alSourceStopv(2, m_sources.data());
        alDeleteSources(2, m_sources.data());
    }
}

ALint VoicePair::State() const
{
    ALint state = AL_STOPPED;
    alGetSourcei(m_sources[0], AL_SOURCE_STATE, &state);
    return state;
}

bool VoicePair::Play(bool looping)
{
    for (const ALuint source : m_sources)
        alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    if (!m_engine.PlaySources(m_sources.data(), 2, looping, m_bStopped ? m_dwStoppedFrame : 0))
        return false;
    m_bStopped = false;
    return true;
}

void VoicePair::Stop()
{
    // A second Stop returns here and so keeps the frame saved by the first.
    if (State() != AL_PLAYING)
        return;
    ALint frame = 0;
    // The offset has to be read before the stop, because a stopped source reports 0.
    alGetSourcei(m_sources[0], AL_SAMPLE_OFFSET, &frame);
    alSourceStopv(2, m_sources.data());
    m_engine.SourcesStopped(m_sources[0]);
    m_bStopped = true;
    m_dwStoppedFrame = static_cast<DWORD>(frame);
}

bool VoicePair::IsPlaying() const
{
    return State() == AL_PLAYING;
}

DWORD VoicePair::FrameOffset() const
{
    if (State() == AL_PLAYING) {
        ALint offset = 0;
        alGetSourcei(m_sources[0], AL_SAMPLE_OFFSET, &offset);
        return static_cast<DWORD>(offset);
    }
    // After a stop at frame 1000 this gives 1000; the next Play clears the flag, so once a
    // one-shot runs out it gives 0.
    return m_bStopped ? m_dwStoppedFrame : 0;
}

void VoicePair::SetMix(float leftGain, float rightGain, float pitch)
{
    const AlExtensions& extensions = m_engine.Extensions();
    // Gains and pitch are set between the defer and process calls so that they take effect
    // together.
    extensions.deferUpdates();
    alSourcef(m_sources[0], AL_GAIN, leftGain);
    alSourcef(m_sources[1], AL_GAIN, rightGain);
    for (const ALuint source : m_sources)
        alSourcef(source, AL_PITCH, pitch);
    extensions.processUpdates();
}

} // namespace dsound
