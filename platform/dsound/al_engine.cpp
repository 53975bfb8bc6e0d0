#include "al_engine.h"

#include "al_settings.h"
#include "output_settings.h"
#include "stream_properties.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <limits>
#include <vector>

namespace dsound {

namespace {

// Sources are made only as buffers are, and cost nothing before: ask for
// so many that memory, not the engine, limits how many buffers there are.
constexpr ALCint kSourcesWanted = 1 << 20;

// How long a device with nothing to play keeps mixing silence before it
// pauses: long enough for what it had queued to reach the speakers, and for
// a Stop followed by Play to keep the stream going.
constexpr std::chrono::milliseconds kIdleGrace(250);
// How often the watch looks whether playing one-shots have ended.
constexpr std::chrono::milliseconds kEndCheck(50);
// How many times its periods the layer's own stream may hold while the
// machine cannot keep up.
constexpr unsigned kLoadedPeriodsFactor = 4;

// Context attributes shared by every engine, followed by `extra` and the
// closing zero.
std::vector<ALCint> ContextAttributes(std::initializer_list<ALCint> extra)
{
    std::vector<ALCint> attributes = {ALC_HRTF_SOFT, ALC_FALSE, ALC_MONO_SOURCES, kSourcesWanted};
    attributes.insert(attributes.end(), extra);
    attributes.push_back(0);
    return attributes;
}

// Every engine made in this process, so that the ones still open when it
// ends are closed before OpenAL Soft's own clean-up looks for them. Made
// with the first engine, it is destroyed before anything made earlier that
// could still hold one.
class OpenEngines {
public:
    ~OpenEngines()
    {
        for (const std::weak_ptr<AlEngine>& weak : m_engines)
            if (const auto engine = weak.lock())
                engine->Close();
    }

    void Add(const std::shared_ptr<AlEngine>& engine)
    {
        std::erase_if(m_engines, [](const std::weak_ptr<AlEngine>& weak) { return weak.expired(); });
        m_engines.push_back(engine);
    }

private:
    std::vector<std::weak_ptr<AlEngine>> m_engines;
};

std::shared_ptr<AlEngine> Start(ALCdevice* device, const std::vector<ALCint>& attributes,
                                const AlExtensions& extensions, bool loopback,
                                std::unique_ptr<PulseOutput> stream = nullptr)
{
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto engine = std::make_shared<AlEngine>(device, context, extensions, loopback, std::move(stream));
    static OpenEngines openEngines;
    openEngines.Add(engine);
    engine->MakeCurrent();
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    // The thread that opens a device may end before the device does: it
    // keeps no context of its own.
    if (extensions.setThreadContext)
        extensions.setThreadContext(nullptr);
    return engine;
}

} // namespace

std::shared_ptr<AlEngine> AlEngine::OpenDefault()
{
    const AlExtensions extensions = LoadAlExtensions();
    if (!extensions.HasPlayback())
        return nullptr;
    if (ProcessOutputSettings().ownStream)
        if (auto engine = OpenOwnStream(extensions))
            return engine;
    ALCdevice* device = alcOpenDevice(nullptr);
    AlSettingsRead();
    if (!device)
        return nullptr;
    return Start(device, ContextAttributes({}), extensions, false);
}

std::shared_ptr<AlEngine> AlEngine::OpenLoopback(DWORD sampleRate)
{
    const AlExtensions extensions = LoadAlExtensions();
    if (!extensions.HasLoopback() || sampleRate > static_cast<DWORD>(std::numeric_limits<ALCint>::max()))
        return nullptr;
    ALCdevice* device = extensions.loopbackOpenDevice(nullptr);
    AlSettingsRead();
    if (!device)
        return nullptr;
    const auto rate = static_cast<ALCint>(sampleRate);
    if (!extensions.isRenderFormatSupported(device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    return Start(device,
                 ContextAttributes({ALC_FREQUENCY, rate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                    ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT}),
                 extensions, true);
}

std::shared_ptr<AlEngine> AlEngine::OpenOwnStream(const AlExtensions& extensions)
{
    if (!extensions.HasLoopback() || !extensions.setThreadContext)
        return nullptr;
    const OutputSettings& settings = ProcessOutputSettings();
    // Where the periods are the layer's own, a loaded machine may make them
    // four times as many (85 ms at 48 kHz): a Play after silence still
    // reaches the mix at once, one while others play waits behind them.
    const unsigned maxPeriods = settings.periodsChosen ? settings.periods : settings.periods * kLoadedPeriodsFactor;
    auto stream = PulseOutput::Open({settings.rate, settings.periodFrames, settings.periods, maxPeriods,
                                     settings.allowMoves, settings.realTimePriority, AppliedStreamProperties()});
    if (!stream || stream->Rate() > static_cast<unsigned>(std::numeric_limits<ALCint>::max()))
        return nullptr;
    ALCdevice* device = extensions.loopbackOpenDevice(nullptr);
    AlSettingsRead();
    if (!device)
        return nullptr;
    const auto rate = static_cast<ALCint>(stream->Rate());
    if (!extensions.isRenderFormatSupported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    PulseOutput& output = *stream;
    auto engine = Start(device,
                        ContextAttributes({ALC_FREQUENCY, rate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                           ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT}),
                        extensions, false, std::move(stream));
    if (!engine)
        return nullptr;
    output.Start([device, render = extensions.renderSamples](float* out, std::size_t frames) {
        render(device, out, static_cast<ALCsizei>(frames));
    });
    return engine;
}

AlEngine::AlEngine(ALCdevice* device, ALCcontext* context, const AlExtensions& extensions, bool loopback,
                   std::unique_ptr<PulseOutput> stream)
    : m_pDevice(device)
    , m_pContext(context)
    , m_extensions(extensions)
    , m_bLoopback(loopback)
    , m_pStream(std::move(stream))
{
    if (!loopback && (m_pStream ? extensions.setThreadContext != nullptr : extensions.CanIdle()))
        m_watch = std::thread([this] { WatchPlaying(); });
}

DWORD AlEngine::OutputRate() const
{
    ALCint rate = 0;
    alcGetIntegerv(m_pDevice, ALC_FREQUENCY, 1, &rate);
    return rate > 0 ? static_cast<DWORD>(rate) : 0;
}

AlEngine::~AlEngine()
{
    Close();
}

void AlEngine::Close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bClosing = true;
    }
    m_changed.notify_all();
    if (m_watch.joinable())
        m_watch.join();
    // The stream renders the device on libpulse's thread until it is closed.
    if (m_pStream)
        m_pStream->Close();
    if (!m_pDevice)
        return;
    if (alcGetCurrentContext() == m_pContext) {
        if (m_extensions.setThreadContext)
            m_extensions.setThreadContext(nullptr);
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
    m_pContext = nullptr;
    m_pDevice = nullptr;
}

void AlEngine::MakeCurrent() const
{
    if (!m_pContext || alcGetCurrentContext() == m_pContext)
        return;
    // Each thread's own where the library allows it: the connection's watch
    // moves buffers on its thread while the program's thread uses another
    // device.
    if (m_extensions.setThreadContext)
        m_extensions.setThreadContext(m_pContext);
    else
        alcMakeContextCurrent(m_pContext);
}

bool AlEngine::IsConnected() const
{
    if (!m_pDevice)
        return false;
    if (m_pStream)
        return m_pStream->IsConnected();
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(m_pDevice, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

bool AlEngine::PlaySources(const ALuint* sources, ALsizei count, bool looping, DWORD startFrame, Onset how)
{
    if (!m_pDevice || count <= 0)
        return false;
    const std::lock_guard lock(m_mutex);
    alGetError();
    const auto moveToStart = [&] {
        if (startFrame > 0)
            for (ALsizei i = 0; i < count; ++i)
                alSourcei(sources[i], AL_SAMPLE_OFFSET, static_cast<ALint>(startFrame));
    };
    if (how == Onset::FadingIn)
        moveToStart();
    alSourcePlayv(count, sources);
    if (how == Onset::AtItsGains)
        moveToStart();
    const bool started = alGetError() == AL_NO_ERROR;
    if (m_bPaused) {
        ResumeOutput();
        m_bPaused = false;
    }
    if (!started)
        return false;
    if (m_watch.joinable()) {
        m_playing[sources[0]] = looping;
        m_changed.notify_all();
    }
    return true;
}

void AlEngine::SourcesStopped(ALuint firstSource)
{
    const std::lock_guard lock(m_mutex);
    if (m_playing.erase(firstSource) > 0)
        m_changed.notify_all();
}

bool AlEngine::AnythingPlays()
{
    if (std::any_of(m_playing.begin(), m_playing.end(), [](const auto& entry) { return entry.second; }))
        return true;
    for (auto entry = m_playing.begin(); entry != m_playing.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(entry->first, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
        entry = m_playing.erase(entry);
    }
    return false;
}

void AlEngine::WatchPlaying()
{
    m_extensions.setThreadContext(m_pContext);
    std::unique_lock lock(m_mutex);
    while (!m_bClosing) {
        if (AnythingPlays()) {
            // A looping source plays until it is stopped, and the watch is
            // told; a one-shot ends on its own.
            const bool looping =
                std::any_of(m_playing.begin(), m_playing.end(), [](const auto& entry) { return entry.second; });
            if (looping)
                m_changed.wait(lock);
            else
                m_changed.wait_for(lock, kEndCheck);
            continue;
        }
        if (m_bPaused) {
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_for(lock, kIdleGrace, [this] { return m_bClosing || !m_playing.empty(); }))
            continue;
        PauseOutput();
        m_bPaused = true;
    }
    lock.unlock();
    m_extensions.setThreadContext(nullptr);
}

void AlEngine::PauseOutput()
{
    if (m_pStream)
        m_pStream->Pause();
    else
        m_extensions.pauseDevice(m_pDevice);
}

void AlEngine::ResumeOutput()
{
    if (m_pStream)
        m_pStream->Resume();
    else
        m_extensions.resumeDevice(m_pDevice);
}

void AlEngine::Render(std::int16_t* out, std::size_t frames) const
{
    if (!m_pDevice)
        return;
    constexpr std::size_t kChunkFrames = 1 << 16;
    while (frames > 0) {
        const std::size_t chunk = std::min(frames, kChunkFrames);
        m_extensions.renderSamples(m_pDevice, out, static_cast<ALCsizei>(chunk));
        out += 2 * chunk;
        frames -= chunk;
    }
}

} // namespace dsound
