#include "al_engine.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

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

// OpenAL Soft's settings for the default output, which it takes only from
// a configuration file, read once when the library first starts:
// - period_size = 256, periods = 4: the engine mixes 256-frame updates and
//   keeps four queued, about 12 ms from Play to the sound server instead of
//   40 ms with its 1024-frame defaults, with room left for a loaded machine;
// - drivers = pulse,: PulseAudio first, then every other backend, so that
//   no JACK server is probed for before it. ALSOFT_DRIVERS still overrides.
constexpr std::string_view kOutputSettings = "[general]\n"
                                             "period_size = 256\n"
                                             "periods = 4\n"
                                             "drivers = pulse,\n";
constexpr const char* kConfigVariable = "ALSOFT_CONF";

// Points OpenAL Soft at kOutputSettings for its lifetime, through a private
// file (mode 0600) in the user's runtime folder, unless the user has chosen
// a configuration of their own. The library keeps what it read, so the file
// and the variable are gone again once the device is open.
class PrivateOutputSettings {
public:
    PrivateOutputSettings()
    {
        if (std::getenv(kConfigVariable))
            return;
        const char* folder = std::getenv("XDG_RUNTIME_DIR");
        if (!folder || !*folder)
            folder = std::getenv("TMPDIR");
        if (!folder || !*folder)
            folder = "/tmp";
        std::string path = std::string(folder) + "/openal-output-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0)
            return;
        const bool written = write(fd, kOutputSettings.data(), kOutputSettings.size()) ==
                             static_cast<ssize_t>(kOutputSettings.size());
        close(fd);
        if (!written || setenv(kConfigVariable, path.c_str(), 1) != 0) {
            unlink(path.c_str());
            return;
        }
        m_path = std::move(path);
    }
    ~PrivateOutputSettings()
    {
        if (m_path.empty())
            return;
        unsetenv(kConfigVariable);
        unlink(m_path.c_str());
    }
    PrivateOutputSettings(const PrivateOutputSettings&) = delete;
    PrivateOutputSettings& operator=(const PrivateOutputSettings&) = delete;

private:
    std::string m_path;
};

} // namespace

std::shared_ptr<AlEngine> AlEngine::OpenDefault()
{
    // The extension queries are the library's first calls, when it reads
    // its configuration: the settings are in place before them.
    const PrivateOutputSettings settings;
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
