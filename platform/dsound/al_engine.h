// One open OpenAL Soft output: the device, its context with this layer's
// settings (HRTF, distance attenuation and Doppler off, since this layer
// computes DirectSound's own gains and pitch), and the extension entry points.
// The device object and every buffer made on it share it, so the engine
// lives as long as anything that plays through it.
//
// The system's default output is, where the settings allow it
// (output_settings.h), a loopback device the layer's own sound-server
// stream renders (pulse_output.h); otherwise OpenAL Soft's own output.
// A real output costs the machine nothing while nothing plays: once the
// last source has stopped or ended, a watching thread pauses the device or
// corks the stream (the sound server's stream goes quiet), and the next
// Play wakes it. Whatever is still open when the process ends is closed
// then.
#pragma once

#include "al_extensions.h"
#include "pulse_output.h"

#include "wintypes/wintypes.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace dsound {

class AlEngine {
public:
    // The system's default playback device; null when none can be opened.
    static std::shared_ptr<AlEngine> OpenDefault();
    // A loopback device mixing 16-bit stereo at sampleRate into memory on
    // request; null when the rate is refused.
    static std::shared_ptr<AlEngine> OpenLoopback(DWORD sampleRate);

    // `loopback`: an offline device the caller renders; `stream`: the
    // layer's own stream that renders the (loopback) device.
    AlEngine(ALCdevice* device, ALCcontext* context, const AlExtensions& extensions, bool loopback,
             std::unique_ptr<PulseOutput> stream = nullptr);
    ~AlEngine();
    AlEngine(const AlEngine&) = delete;
    AlEngine& operator=(const AlEngine&) = delete;

    // Makes this engine's context the one OpenAL calls of the calling thread
    // act on.
    void MakeCurrent() const;
    // False once the output device has gone away.
    bool IsConnected() const;
    // An offline device, rendered by Render().
    bool IsLoopback() const { return m_bLoopback; }
    const AlExtensions& Extensions() const { return m_extensions; }
    // Frames per second the engine mixes.
    DWORD OutputRate() const;

    // Starts `count` sources of this engine's (current) context together at
    // `startFrame`, waking the device if it idles. The first source stands
    // for all: the device mixes until it is reported stopped or, for a
    // one-shot, until it ends.
    //
    // A source started at its beginning mixes at its gains from its first
    // frame, while one given an offset before it starts fades in from
    // silence. AtItsGains: the sources start at the beginning and are moved
    // to `startFrame` at once; an idle device wakes only after that, while on
    // a running one the engine could mix one update from the beginning
    // between the two calls. FadingIn: they are given `startFrame` first.
    enum class Onset { AtItsGains, FadingIn };
    bool PlaySources(const ALuint* sources, ALsizei count, bool looping, DWORD startFrame,
                     Onset how = Onset::AtItsGains);
    // The sources started with `firstSource` have been stopped, or are about
    // to be deleted.
    void SourcesStopped(ALuint firstSource);

    // Mixes the next `frames` frames (interleaved left, right) of a loopback
    // engine.
    void Render(std::int16_t* out, std::size_t frames) const;

    // Stops the watch and closes the context and the device; every later
    // call does nothing. Done for every engine still open as the process
    // ends.
    void Close();

private:
    // The system's default output through the layer's own stream; null
    // where none opens.
    static std::shared_ptr<AlEngine> OpenOwnStream(const AlExtensions& extensions);
    void WatchPlaying();
    void PauseOutput();
    void ResumeOutput();
    // True when some watched source still plays; forgets the one-shots
    // that have ended. Called with m_mutex held, on the watching thread.
    bool AnythingPlays();

    ALCdevice* m_pDevice;
    ALCcontext* m_pContext;
    AlExtensions m_extensions;
    bool m_bLoopback;
    std::unique_ptr<PulseOutput> m_pStream;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Playing sources by their first source, and whether they loop.
    std::map<ALuint, bool> m_playing;
    bool m_bPaused = false;
    bool m_bClosing = false;
    std::thread m_watch;
};

} // namespace dsound
