/*
 * Resolves the OpenAL Soft entry points by name into one table of function pointers, whose null
 * entries then tell callers which features they can use.
 */
#include "al_extensions.h"

namespace dsound {

namespace {

// Function is deduced from the field passed in, so the cast always fits the field; nothing checks
// that the name belongs to that type.
template <typename Function>
void LoadAl(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(alGetProcAddress(name));
}

template <typename Function>
void LoadAlc(Function& function, const char* name)
{
    // The null device asks the library itself, so lookup works before a device is opened.
    function = reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

} // namespace

bool AlExtensions::HasPlayback() const
{
    // The pause, resume and thread-context pointers don't count here: without them playback still
    // works, and CanIdle tests them separately.
    return bufferStorage && mapBuffer && unmapBuffer && flushMappedBuffer && deferUpdates && processUpdates;
}

bool AlExtensions::HasLoopback() const
{
    return HasPlayback() && loopbackOpenDevice && isRenderFormatSupported && renderSamples;
}

AlExtensions LoadAlExtensions()
{
    AlExtensions extensions;
    LoadAlc(extensions.loopbackOpenDevice, "alcLoopbackOpenDeviceSOFT");
    LoadAlc(extensions.isRenderFormatSupported, "alcIsRenderFormatSupportedSOFT");
    LoadAlc(extensions.renderSamples, "alcRenderSamplesSOFT");
    LoadAl(extensions.bufferStorage, "alBufferStorageSOFT");
    LoadAl(extensions.mapBuffer, "alMapBufferSOFT");
    LoadAl(extensions.unmapBuffer, "alUnmapBufferSOFT");
    LoadAl(extensions.flushMappedBuffer, "alFlushMappedBufferSOFT");
    LoadAl(extensions.deferUpdates, "alDeferUpdatesSOFT");
    LoadAl(extensions.processUpdates, "alProcessUpdatesSOFT");
    LoadAlc(extensions.pauseDevice, "alcDevicePauseSOFT");
    LoadAlc(extensions.resumeDevice, "alcDeviceResumeSOFT");
    LoadAlc(extensions.setThreadContext, "alcSetThreadContext");
    return extensions;
}

} // namespace dsound
