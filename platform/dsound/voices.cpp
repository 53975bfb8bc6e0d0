/*
 * Plays one buffer through one or two OpenAL sources and keeps its position across stops. Create
 * builds the object and Attach generates and sets up the sources. Stop and StopAt record a
 * position in engine frames, which the next Play passes to the engine as its starting point.
 * Positions are scaled by the upsampling factor on the way in and divided by it on the way out.
 */
#include "voices.h"

#include "mix_model.h"

#include <algorithm>
#include <cmath>

namespace dsound {

namespace {

// A mono source is turned up by up to 1 / 0.596 to make up for the
// engine's panning at the centre.
constexpr float kMonoMaxGain = 4.0f;

// The last of the engine's resamplers is its longest band-limited sinc;
// -1 when the engine does not let a source choose.
ALint LongestSinc()
{
    if (!alIsExtensionPresent("AL_SOFT_source_resampler"))
        return -1;
    // Resamplers are numbered from 0, so a count of 8 makes 7 the last.
    return alGetInteger(AL_NUM_RESAMPLERS_SOFT) - 1;
}

} // namespace

// A factor of at least 1 keeps the division in FrameOffset defined.
Voices::Voices(AlEngine& engine, unsigned upsampling) : m_engine(engine), m_nUpsampling(std::max(upsampling, 1u)) {}

HRESULT Voices::Create(AlEngine& engine, std::span<const ALuint> leftBuffers, std::span<const ALuint> rightBuffers,
                       const RateConversion& conversion, std::unique_ptr<Voices>& voices)
{
    auto made = std::make_unique<Voices>(engine, conversion.upsampling);
    // On failure the caller's pointer is left alone, and the destructor of the local object
    // deletes whatever sources were generated.
    const HRESULT hr = made->Attach(leftBuffers, rightBuffers, conversion.engineSinc);
    if (SUCCEEDED(hr))
        voices = std::move(made);
    return hr;
}

HRESULT Voices::Attach(std::span<const ALuint> leftBuffers, std::span<const ALuint> rightBuffers, bool engineSinc)
{
    const ALint sinc = engineSinc ? LongestSinc() : -1;
    const ALsizei count = rightBuffers.empty() ? 1 : 2;
    // Clears any earlier error, so that the check below reports on alGenSources alone.
    alGetError();
    alGenSources(count, m_sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // Zero names tell the destructor that there is nothing to stop or delete.
        m_sources = {};
        return DSERR_OUTOFMEMORY;
    }
    const std::array<std::span<const ALuint>, 2> buffers = {leftBuffers, rightBuffers};
    const std::array<float, 2> sides = {-1.0f, 1.0f};
    for (ALsizei i = 0; i < count; ++i) {
        const ALuint source = m_sources[i];
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Two sources sit at x = -1 and x = 1; a single one starts straight ahead at z = -1 until
        // SetMix moves it.
        alSource3f(source, AL_POSITION, count == 2 ? sides[i] : 0.0f, 0.0f, count == 2 ? 0.0f : -1.0f);
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        // Without rolloff, distance does not change the gain, which leaves it to SetMix.
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        if (count == 1)
            alSourcef(source, AL_MAX_GAIN, kMonoMaxGain);
        if (sinc >= 0)
            alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, sinc);
        // A lone buffer is attached as a static source; several have to be queued to play in turn.
        if (buffers[i].size() == 1)
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers[i][0]));
        else
            alSourceQueueBuffers(source, static_cast<ALsizei>(buffers[i].size()), buffers[i].data());
    }
    return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_GENERIC;
}

Voices::~Voices()
{
    if (m_sources[0]) {
        m_engine.SourcesStopped(m_sources[0]);
        alSourceStopv(Count(), m_sources.data());
        alDeleteSources(Count(), m_sources.data());
    }
}

ALint Voices::State() const
{
    // Stands if the query fails, so such a source counts as not playing. The first source speaks
    // for both.
    ALint state = AL_STOPPED;
    alGetSourcei(m_sources[0], AL_SOURCE_STATE, &state);
    return state;
}

bool Voices::Play(bool looping)
{
    for (ALsizei i = 0; i < Count(); ++i)
        alSourcei(m_sources[i], AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    const auto startFrame = static_cast<DWORD>(m_bStopped ? m_stoppedEngineFrame : 0);
    if (!m_engine.PlaySources(m_sources.data(), Count(), looping, startFrame))
        return false;
    // Cleared only after a successful start, so a failed Play keeps the stored position for
    // another try.
    m_bStopped = false;
    return true;
}

void Voices::Stop()
{
    if (State() != AL_PLAYING)
        return;
    // Read before stopping, because a stopped source reports offset 0.
    const DWORD engineFrame = EngineFrameOffset();
    alSourceStopv(Count(), m_sources.data());
    m_engine.SourcesStopped(m_sources[0]);
    m_bStopped = true;
    m_stoppedEngineFrame = engineFrame;
}

void Voices::StopAt(DWORD frame)
{
    m_bStopped = true;
    // Widened before multiplying, so a large frame number does not wrap at 32 bits. Frame 1000 at
    // a factor of 2 is stored as 2000.
    m_stoppedEngineFrame = std::uint64_t{frame} * m_nUpsampling;
}

bool Voices::IsPlaying() const
{
    return State() == AL_PLAYING;
}

DWORD Voices::EngineFrameOffset() const
{
    ALint offset = 0;
    alGetSourcei(m_sources[0], AL_SAMPLE_OFFSET, &offset);
    return static_cast<DWORD>(offset);
}

DWORD Voices::FrameOffset() const
{
    if (State() == AL_PLAYING)
        return EngineFrameOffset() / m_nUpsampling;
    // A one-shot that ran out was never marked as stopped, so it reports 0. Division rounds down:
    // engine frame 2001 at a factor of 2 is frame 1000.
    return static_cast<DWORD>((m_bStopped ? m_stoppedEngineFrame : 0) / m_nUpsampling);
}

void Voices::SetMix(float leftGain, float rightGain, float pitch)
{
    const AlExtensions& extensions = m_engine.Extensions();
    // Changes made from here take effect together at processUpdates, so two sources never mix with
    // only one of them updated.
    extensions.deferUpdates();
    if (Count() == 1) {
        const SourcePan pan = PanForGains({leftGain, rightGain});
        // The listener faces negative z by default, so azimuth 0 gives (0, 0, -1), straight ahead,
        // and a quarter turn gives (1, 0, 0), hard right.
        alSource3f(m_sources[0], AL_POSITION, std::sin(pan.azimuth), 0.0f, -std::cos(pan.azimuth));
        alSourcef(m_sources[0], AL_GAIN, pan.gain);
    } else {
        alSourcef(m_sources[0], AL_GAIN, leftGain);
        alSourcef(m_sources[1], AL_GAIN, rightGain);
    }
    for (ALsizei i = 0; i < Count(); ++i)
        alSourcef(m_sources[i], AL_PITCH, pitch);
    extensions.processUpdates();
}

} // namespace dsound
