// The program's own sound stream on a PulseAudio server (or PipeWire's
// PulseAudio server): a playback stream of 32-bit float stereo frames that
// asks a renderer for each stretch the server wants, on libpulse's own
// thread. It exists so that the stream carries the properties mixers show
// (its media role above all), which OpenAL Soft's own PulseAudio output
// blanks on every stream it opens.
//
// The stream follows the server's conventions the way OpenAL Soft's output
// did: the target sink's rate unless a rate is asked for, latency adjusted
// to the requested periods, no prebuffering, and moves to other sinks
// allowed unless refused. While the machine cannot keep up (the server
// found the stream empty, or asked for all but a period of it at once), the
// stream holds twice the periods each time, up to the most allowed, and
// gives one back for each long stretch without a shortfall: a loaded
// machine trades latency for no gaps. The client's properties come from libpulse's
// environment (PULSE_PROP and its relatives); the stream adds its own
// `properties` only.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace dsound {

struct PulseStreamRequest {
    // Frames per second; none for the sink's own rate.
    std::optional<unsigned> rate;
    unsigned periodFrames = 256;
    unsigned periods = 4;
    // The most periods the stream holds while the machine cannot keep up;
    // `periods` or fewer keeps it at `periods`.
    unsigned maxPeriods = 4;
    bool allowMoves = true;
    // SCHED_RR priority for libpulse's thread, which mixes, where the
    // system grants it; 0 keeps the normal policy.
    int realTimePriority = 0;
    // Keys and values the stream itself carries.
    std::vector<std::pair<std::string, std::string>> properties;
};

class PulseOutput {
public:
    static constexpr unsigned kChannels = 2;
    // Fills `frames` interleaved stereo frames at `out`.
    using Renderer = std::function<void(float* out, std::size_t frames)>;

    // Connects to the server libpulse's environment names (never starting
    // one) and opens a corked stream; null when no server answers within a
    // moment or the stream is refused.
    static std::unique_ptr<PulseOutput> Open(const PulseStreamRequest& request);

    PulseOutput() = default;
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // The stream's frames per second.
    unsigned Rate() const { return m_rate; }

    // Starts playing what `render` makes. Call once, before Pause/Resume.
    void Start(Renderer render);
    // Corks the stream: the server stops asking for frames.
    void Pause();
    // Drops what the stream still holds (silence, or sound from before the
    // pause) and plays on with new frames at once.
    void Resume();
    // False once the server or the stream has gone.
    bool IsConnected() const { return m_bConnected.load(); }
    // The periods the stream holds now.
    unsigned Periods() const { return m_periods.load(); }

    // Stops libpulse's thread: the renderer is not called after this.
    void Close();

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);
    void Write(std::size_t bytes);
    void Cork(bool corked);
    // Asks the server to hold `periods` periods.
    void Hold(unsigned periods);
    // The stream ran dry, or nearly: it holds twice the periods, up to the
    // most allowed.
    void FellBehind();
    // After a start or a resume the stream is empty by design: shortfalls
    // count only from a moment later.
    void CountShortfallsFromSoon();

    pa_threaded_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    pa_stream* m_pStream = nullptr;
    unsigned m_rate = 0;
    int m_realTimePriority = 0;
    std::uint32_t m_periodBytes = 0;
    unsigned m_basePeriods = 0;
    unsigned m_maxPeriods = 0;
    std::atomic<unsigned> m_periods{0};
    // When the latest shortfall was met, or the latest period given back.
    std::chrono::steady_clock::time_point m_lastChange;
    std::chrono::steady_clock::time_point m_countShortfallsFrom;
    Renderer m_render;
    std::atomic<bool> m_bConnected{false};
};

} // namespace dsound
