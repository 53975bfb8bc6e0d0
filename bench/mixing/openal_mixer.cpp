/*
 * Keeps a looping OpenAL source for each scene voice on a loopback device, which produces sound
 * only when Render pulls frames from it. The constructor opens the device, makes its context
 * current and sets the distance and Doppler state before it fills a buffer and starts a source per
 * voice. The chosen resampler comes last, because it is set on sources that already exist. AL
 * calls act on whichever context is current, so ResamplerName and the destructor select this
 * mixer's own first, while Render needs only the device.
 */
#include "bench/mixing/openal_mixer.h"

#include "platform/dsound/mix_model.h"

#include <AL/alext.h>

#include <cmath>
#include <stdexcept>

namespace bench {

namespace {

constexpr ALCint kMonoSources = 1 << 20;
// DirectSound's speed of sound in its distance units per second.
constexpr float kSpeedOfSound = 360.0f;

template <typename Function>
Function AlcFunction(const char* name)
{
    auto* function = reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
    if (!function)
        throw std::runtime_error(std::string("OpenAL Soft lacks ") + name);
    return function;
}

// alGetError returns the first error since it was last called and clears it, so one check covers
// the whole group of AL calls before it. The text names that group in the exception.
void CheckAl(const char* what)
{
    if (alGetError() != AL_NO_ERROR)
        throw std::runtime_error(std::string("OpenAL refused ") + what);
}

} // namespace

OpenAlMixer::OpenAlMixer(const std::vector<SceneVoice>& scene, Voicing voicing, const std::string& resampler)
{
    const auto openLoopback = AlcFunction<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    m_pDevice = openLoopback(nullptr);
    if (!m_pDevice)
        throw std::runtime_error("no OpenAL loopback device");
    // Name and value pairs, ended by the 0. A loopback device has no hardware format to adopt, so
    // rate, channels and sample type must be given; stereo shorts match the interleaved 16-bit
    // frames Render hands out.
    const ALCint attributes[] = {ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 kMonoSources,
                                 ALC_FREQUENCY,
                                 static_cast<ALCint>(kMixRate),
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 0};
    m_pContext = alcCreateContext(m_pDevice, attributes);
    if (!m_pContext) {
        alcCloseDevice(m_pDevice);
        throw std::runtime_error("no OpenAL loopback context");
    }
    alcMakeContextCurrent(m_pContext);
    alGetError();

    if (voicing == Voicing::AsTheLayerDoes) {
        // The source gains and pitches set in AddLayerLikeVoices already hold distance and
        // Doppler; leaving the engine's own on would apply them twice.
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.0f);
    } else {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(1.0f);
        alSpeedOfSound(kSpeedOfSound);
    }

    m_buffers.resize(scene.size());
    alGenBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
    CheckAl("buffers");
    for (std::size_t i = 0; i < scene.size(); ++i) {
        const auto& samples = scene[i].samples;
        // The size is in bytes, which is what size() gives for a vector of bytes. OpenAL copies
        // the data, so the scene need not outlive the constructor.
        alBufferData(m_buffers[i], AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size()),
                     static_cast<ALsizei>(scene[i].rate));
        CheckAl("buffer data");
        if (voicing == Voicing::AsTheLayerDoes)
            AddLayerLikeVoices(scene[i], m_buffers[i]);
        else
            AddSpatialVoice(scene[i], m_buffers[i]);
    }
    if (!resampler.empty())
        UseResampler(resampler);
}

// The engine selects a resampler by index, so the name is looked up in its list. The match is
// exact, case included, and an unknown name throws rather than leaving the default in place.
void OpenAlMixer::UseResampler(const std::string& name)
{
    using GetStringi = const ALchar*(AL_APIENTRY*)(ALenum, ALsizei);
    auto* getStringi = reinterpret_cast<GetStringi>(alGetProcAddress("alGetStringiSOFT"));
    if (!getStringi)
        throw std::runtime_error("OpenAL Soft lacks alGetStringiSOFT");
    const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    for (ALint index = 0; index < count; ++index) {
        const ALchar* found = getStringi(AL_RESAMPLER_NAME_SOFT, index);
        if (found && name == found) {
            for (const ALuint source : m_sources)
                alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, index);
            CheckAl("resampler");
            return;
        }
    }
    throw std::runtime_error("OpenAL Soft has no resampler named " + name);
}

void OpenAlMixer::AddLayerLikeVoices(const SceneVoice& voice, ALuint buffer)
{
    // The layer's own arithmetic gives each side's gain and the pitch, and
    // where one source must stand to get them from the engine's panning.
    const dsound::SpatialMix mix = dsound::Spatialize(voice.position, voice.velocity);
    const dsound::SourcePan pan = dsound::PanForGains(mix.gains);
    ALuint source = 0;
    alGenSources(1, &source);
    CheckAl("sources");
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // A point one unit from the listener: azimuth 0 gives (0, 0, -1), straight ahead, and a
    // quarter turn gives (1, 0, 0), directly right.
    alSource3f(source, AL_POSITION, std::sin(pan.azimuth), 0.0f, -std::cos(pan.azimuth));
    alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // The default maximum is 1, which would cut any larger pan.gain.
    alSourcef(source, AL_MAX_GAIN, 4.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, pan.gain);
    alSourcef(source, AL_PITCH, mix.pitch);
    alSourcei(source, AL_LOOPING, AL_TRUE);
    m_sources.push_back(source);
    alSourcePlay(source);
    CheckAl("source setup");
}

void OpenAlMixer::AddSpatialVoice(const SceneVoice& voice, ALuint buffer)
{
    ALuint source = 0;
    alGenSources(1, &source);
    CheckAl("sources");
    // DirectSound's space is left-handed (+z ahead), OpenAL's right-handed
    // (-z ahead): z changes sign.
    alSource3f(source, AL_POSITION, voice.position.x, voice.position.y, -voice.position.z);
    alSource3f(source, AL_VELOCITY, voice.velocity.x, voice.velocity.y, -voice.velocity.z);
    // With the inverse clamped model and the default rolloff of 1, gain is 1 up to distance 1 and
    // 1/distance beyond it, so 0.25 at distance 4.
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcePlay(source);
    m_sources.push_back(source);
    CheckAl("source setup");
}

OpenAlMixer::~OpenAlMixer()
{
    alcMakeContextCurrent(m_pContext);
    // Sources go before buffers, since a buffer still attached to a source cannot be deleted. The
    // context is then released before it is destroyed, and the device closes last.
    alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
    alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
}

void OpenAlMixer::Render(std::int16_t* out, std::size_t frames)
{
    static const auto renderSamples = AlcFunction<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    renderSamples(m_pDevice, out, static_cast<ALCsizei>(frames));
}

std::string OpenAlMixer::ResamplerName() const
{
    alcMakeContextCurrent(m_pContext);
    using GetStringi = const ALchar*(AL_APIENTRY*)(ALenum, ALsizei);
    auto* getStringi = reinterpret_cast<GetStringi>(alGetProcAddress("alGetStringiSOFT"));
    const ALint index = alGetInteger(AL_DEFAULT_RESAMPLER_SOFT);
    const ALchar* name = getStringi ? getStringi(AL_RESAMPLER_NAME_SOFT, index) : nullptr;
    return name ? name : "unknown";
}

} // namespace bench
