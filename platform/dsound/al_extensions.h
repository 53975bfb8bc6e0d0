// The OpenAL Soft extension entry points this layer relies on, looked up at
// run time: the loopback device (offline rendering), persistent buffer
// mapping (the program writes samples straight into the engine's memory),
// deferred updates (both sources of a buffer change in the same mix), and
// pausing the device while nothing plays, from a thread of its own context.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace dsound {

// The buffer-mapping extension is not declared in the installed headers; its
// access flags and entry points are declared here.
using MapAccess = unsigned int;
constexpr MapAccess kMapRead = 0x1;
constexpr MapAccess kMapWrite = 0x2;
constexpr MapAccess kMapPersistent = 0x4;

using BufferStorageFn = void(AL_APIENTRY*)(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size,
                                           ALsizei frequency, MapAccess flags);
using MapBufferFn = void*(AL_APIENTRY*)(ALuint buffer, ALsizei offset, ALsizei length, MapAccess access);
using UnmapBufferFn = void(AL_APIENTRY*)(ALuint buffer);
using FlushMappedBufferFn = void(AL_APIENTRY*)(ALuint buffer, ALsizei offset, ALsizei length);

struct AlExtensions {
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpenDevice = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isRenderFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    BufferStorageFn bufferStorage = nullptr;
    MapBufferFn mapBuffer = nullptr;
    UnmapBufferFn unmapBuffer = nullptr;
    FlushMappedBufferFn flushMappedBuffer = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;

    // True when every entry point a playback device needs was found.
    bool HasPlayback() const;
    // True when the loopback entry points were found as well.
    bool HasLoopback() const;
    // True when a playback device can be paused while it has nothing to
    // play.
    bool CanIdle() const { return pauseDevice && resumeDevice && setThreadContext; }
};

// Looks up every entry point; the ones the library lacks stay null.
AlExtensions LoadAlExtensions();

} // namespace dsound
