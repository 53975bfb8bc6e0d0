/*
 * Opens the default output just long enough to query it through a temporary context, then releases
 * both. Only a missing device throws; if the context fails, the caller gets the struct's defaults.
 */
#include "bench/latency/engine_settings.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <stdexcept>

namespace bench {

EngineSettings ReadEngineSettings()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        throw std::runtime_error("no default OpenAL output");
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    EngineSettings settings;
    if (context) {
        ALCint frequency = 0;
        ALCint refresh = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
        alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
        settings.frequency = frequency;
        // Rounds to the nearest frame: 44100 Hz at 43 updates gives 44121 / 43 = 1026, where plain
        // division gives 1025.
        settings.periodFrames = refresh > 0 ? (frequency + refresh / 2) / refresh : 0;
        using GetInteger64 = void(ALC_APIENTRY*)(ALCdevice*, ALCenum, ALCsizei, ALCint64SOFT*);
        auto* getInteger64 = reinterpret_cast<GetInteger64>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
        if (getInteger64) {
            // Stays negative if the query writes nothing, which leaves latencySeconds at -1.
            ALCint64SOFT nanoseconds = -1;
            getInteger64(device, ALC_DEVICE_LATENCY_SOFT, 1, &nanoseconds);
            if (nanoseconds >= 0)
                settings.latencySeconds = static_cast<double>(nanoseconds) * 1e-9;
        }
        // The context goes first, as a device should be closed only once it has none.
        alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return settings;
}

} // namespace bench
