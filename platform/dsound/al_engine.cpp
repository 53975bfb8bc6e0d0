#include "al_engine.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

namespace dsound {

namespace {

// Two sources per buffer: room for a thousand buffers at once.
constexpr ALCint kSourcesWanted = 2048;

// Context attributes shared by every engine, followed by `extra` and the
// closing zero.
std::vector<ALCint> ContextAttributes(std::initializer_list<ALCint> extra)
{
    std::vector<ALCint> attributes = {ALC_HRTF_SOFT, ALC_FALSE, ALC_MONO_SOURCES, kSourcesWanted};
    attributes.insert(attributes.end(), extra);
    attributes.push_back(0);
    return attributes;
}

std::shared_ptr<AlEngine> Start(ALCdevice* device, const std::vector<ALCint>& attributes,
                                const AlExtensions& extensions, bool loopback)
{
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto engine = std::make_shared<AlEngine>(device, context, extensions, loopback);
    engine->MakeCurrent();
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    return engine;
}

} // namespace

std::shared_ptr<AlEngine> AlEngine::OpenDefault()
{
    const AlExtensions extensions = LoadAlExtensions();
    if (!extensions.HasPlayback())
        return nullptr;
    ALCdevice* device = alcOpenDevice(nullptr);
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

AlEngine::AlEngine(ALCdevice* device, ALCcontext* context, const AlExtensions& extensions, bool loopback)
    : m_pDevice(device), m_pContext(context), m_extensions(extensions), m_bLoopback(loopback)
{
}

AlEngine::~AlEngine()
{
    if (alcGetCurrentContext() == m_pContext)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
}

void AlEngine::MakeCurrent() const
{
    if (alcGetCurrentContext() != m_pContext)
        alcMakeContextCurrent(m_pContext);
}

bool AlEngine::IsConnected() const
{
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(m_pDevice, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

void AlEngine::Render(std::int16_t* out, std::size_t frames) const
{
    constexpr std::size_t kChunkFrames = 1 << 16;
    while (frames > 0) {
        const std::size_t chunk = std::min(frames, kChunkFrames);
        m_extensions.renderSamples(m_pDevice, out, static_cast<ALCsizei>(chunk));
        out += 2 * chunk;
        frames -= chunk;
    }
}

} // namespace dsound
