/*
 * Plays rendered float stereo through a libpulse playback stream run by a threaded main loop.
 * Opening connects the context and then the stream, which stays corked until a renderer is given;
 * from then on the server's write requests pull frames from that renderer on the loop's thread.
 * Underflows enlarge the server-side buffer, and later writes shrink it again step by step. The
 * loop's lock guards the state shared between the caller and the callbacks, which libpulse runs
 * with that lock held.
 */
#include "pulse_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace dsound {

namespace {

// How long opening waits for the server and the stream: a server that is
// there answers within milliseconds, and one that is stopped must not hold
// the program's start.
constexpr std::chrono::milliseconds kOpenTimeout(2000);
constexpr std::chrono::milliseconds kOpenPoll(1);
constexpr std::size_t kFrameBytes = sizeof(float) * PulseOutput::kChannels;
// A stretch without a shortfall after which the stream gives a period back:
// on a loaded machine shortfalls come seconds apart, and the stream keeps
// what it took between them.
constexpr std::chrono::seconds kSteadyStretch(30);
// How long after a start or a resume an empty stream is no shortfall.
constexpr std::chrono::milliseconds kStartGrace(200);

enum class Progress { Pending, Done, Failed };

// Waits, with the loop's lock held, until `progress` is no longer pending
// or the time is up.
template <typename Check>
bool WaitFor(pa_threaded_mainloop* loop, Check progress)
{
    // Each wait has its own two seconds, so opening can take about four when both the context and
    // the stream are slow.
    const auto deadline = std::chrono::steady_clock::now() + kOpenTimeout;
    for (;;) {
        switch (progress()) {
        case Progress::Done: return true;
        case Progress::Failed: return false;
        case Progress::Pending: break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // The loop's thread needs this lock to handle the server's replies; sleeping with it held
        // would keep the state from ever changing.
        pa_threaded_mainloop_unlock(loop);
        std::this_thread::sleep_for(kOpenPoll);
        pa_threaded_mainloop_lock(loop);
    }
}

Progress ContextProgress(pa_context* context)
{
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY)
        return Progress::Done;
    // The unconnected state isn't a good one either, so this check only makes sense once the
    // connect call has been made.
    return PA_CONTEXT_IS_GOOD(state) ? Progress::Pending : Progress::Failed;
}

Progress StreamProgress(pa_stream* stream)
{
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY)
        return Progress::Done;
    return PA_STREAM_IS_GOOD(state) ? Progress::Pending : Progress::Failed;
}

// The client's name before PULSE_PROP_OVERRIDE may replace it: the
// program's file name, as other clients of libpulse are named.
std::string BinaryName()
{
    char name[256] = {};
    if (!pa_get_binary_name(name, sizeof name) || !*name)
        return "program";
    return name;
}

// What the stream asks the server to hold: `periods` periods in all, asked
// for a period at a time, played from the first frame (no prebuffering).
pa_buffer_attr Buffering(std::uint32_t periodBytes, unsigned periods)
{
    pa_buffer_attr buffering{};
    buffering.maxlength = static_cast<std::uint32_t>(-1);
    // With 256-frame periods of 8-byte frames, a period is 2048 bytes and four of them ask for
    // 8192.
    buffering.tlength = periodBytes * periods;
    buffering.prebuf = 0;
    buffering.minreq = periodBytes;
    buffering.fragsize = static_cast<std::uint32_t>(-1);
    return buffering;
}

// Dropping the reference doesn't cancel the operation: the request still goes to the server, and
// nobody waits for its reply. A null operation, from a request that failed at once, is ignored.
void Release(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

// Returns null on any failure; the destructor then gives up whatever had been made by that point.
std::unique_ptr<PulseOutput> PulseOutput::Open(const PulseStreamRequest& request)
{
    auto output = std::make_unique<PulseOutput>();
    output->m_pLoop = pa_threaded_mainloop_new();
    if (!output->m_pLoop || pa_threaded_mainloop_start(output->m_pLoop) < 0)
        return nullptr;
    pa_threaded_mainloop_lock(output->m_pLoop);
    // The steps sit in a lambda so that each failure leaves through the one unlock below. The lock
    // has to be free before the destructor runs, since Close stops the loop's thread.
    const bool opened = [&] {
        output->m_pContext = pa_context_new(pa_threaded_mainloop_get_api(output->m_pLoop), BinaryName().c_str());
        if (!output->m_pContext)
            return false;
        // The callbacks keep this raw pointer. It stays valid because the object lives on the heap
        // and only its owning pointer is handed on.
        pa_context_set_state_callback(output->m_pContext, &PulseOutput::OnContextState, output.get());
        if (pa_context_connect(output->m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            !WaitFor(output->m_pLoop, [&] { return ContextProgress(output->m_pContext); }))
            return false;

        // The 48000 is only a placeholder when no rate was asked for: PA_STREAM_FIX_RATE then lets
        // the server put the sink's rate in its place.
        pa_sample_spec format{PA_SAMPLE_FLOAT32NE, request.rate.value_or(48000), kChannels};
        pa_channel_map channels;
        pa_channel_map_init_stereo(&channels);
        pa_proplist* properties = pa_proplist_new();
        for (const auto& [key, value] : request.properties)
            pa_proplist_sets(properties, key.c_str(), value.c_str());
        output->m_pStream =
            pa_stream_new_with_proplist(output->m_pContext, "Playback Stream", &format, &channels, properties);
        // The stream has its own copy of the properties by now. Freeing them before the check
        // covers the failing path too.
        pa_proplist_free(properties);
        if (!output->m_pStream)
            return false;
        pa_stream_set_state_callback(output->m_pStream, &PulseOutput::OnStreamState, output.get());
        pa_stream_set_write_callback(output->m_pStream, &PulseOutput::OnWrite, output.get());
        pa_stream_set_underflow_callback(output->m_pStream, &PulseOutput::OnUnderflow, output.get());

        output->m_periodBytes = static_cast<std::uint32_t>(request.periodFrames * kFrameBytes);
        // Keeps 2 <= base <= maximum, the range the buffer later grows and shrinks in. A request
        // for 1 period with a maximum of 1 gives 2 and 2.
        output->m_basePeriods = std::max(request.periods, 2u);
        output->m_maxPeriods = std::max(request.maxPeriods, output->m_basePeriods);
        output->m_periods = output->m_basePeriods;
        const pa_buffer_attr buffering = Buffering(output->m_periodBytes, output->m_basePeriods);
        auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                    PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        if (!request.rate)
            flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_FIX_RATE);
        if (!request.allowMoves)
            flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_playback(output->m_pStream, nullptr, &buffering, flags, nullptr, nullptr) < 0 ||
            !WaitFor(output->m_pLoop, [&] { return StreamProgress(output->m_pStream); }))
            return false;
        // Read back from the stream, because the server may have chosen another rate than the one
        // in the format.
        output->m_rate = pa_stream_get_sample_spec(output->m_pStream)->rate;
        output->m_realTimePriority = request.realTimePriority;
        // Set under the same hold of the lock as the last state check, so a failure callback can't
        // slip in between and have its result overwritten.
        output->m_bConnected = true;
        return true;
    }();
    pa_threaded_mainloop_unlock(output->m_pLoop);
    if (!opened)
        return nullptr;
    return output;
}

PulseOutput::~PulseOutput()
{
    Close();
}

// Can be called again: the loop pointer is null after the first time. It must not run on the
// loop's own thread, which it stops and waits for.
void PulseOutput::Close()
{
    if (!m_pLoop)
        return;
    pa_threaded_mainloop_lock(m_pLoop);
    if (m_pStream) {
        // The callbacks are taken off first, so the state changes caused by disconnecting don't
        // call into an object that may be in its destructor.
        pa_stream_set_state_callback(m_pStream, nullptr, nullptr);
        pa_stream_set_write_callback(m_pStream, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_pStream, nullptr, nullptr);
        pa_stream_disconnect(m_pStream);
        pa_stream_unref(m_pStream);
        m_pStream = nullptr;
    }
    if (m_pContext) {
        pa_context_set_state_callback(m_pContext, nullptr, nullptr);
        pa_context_disconnect(m_pContext);
        pa_context_unref(m_pContext);
        m_pContext = nullptr;
    }
    m_bConnected = false;
    // Stopping joins the loop's thread, which may need the lock to finish, so the lock is given up
    // first.
    pa_threaded_mainloop_unlock(m_pLoop);
    pa_threaded_mainloop_stop(m_pLoop);
    pa_threaded_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
}

// The renderer is stored under the lock because the loop's thread reads it in Write. Its first
// call may come on the caller's thread, from the fill below.
void PulseOutput::Start(Renderer render)
{
    pa_threaded_mainloop_lock(m_pLoop);
    m_render = std::move(render);
    CountShortfallsFromSoon();
    Cork(false);
    // The server asked for frames while the stream had no renderer.
    if (m_pStream) {
        // Those early requests were dropped by Write for want of a renderer, so the room they
        // announced is filled here. A size of -1 is libpulse's error value, not a byte count.
        const std::size_t writable = pa_stream_writable_size(m_pStream);
        if (writable != static_cast<std::size_t>(-1))
            Write(writable);
    }
    pa_threaded_mainloop_unlock(m_pLoop);
}

void PulseOutput::Pause()
{
    pa_threaded_mainloop_lock(m_pLoop);
    Cork(true);
    pa_threaded_mainloop_unlock(m_pLoop);
}

void PulseOutput::Resume()
{
    pa_threaded_mainloop_lock(m_pLoop);
    // Drops the frames still buffered from before the pause, so that playing goes on with newly
    // rendered sound. The flush leaves the stream empty, which is why the grace period is started
    // again.
    if (m_pStream && m_bConnected)
        Release(pa_stream_flush(m_pStream, nullptr, nullptr));
    CountShortfallsFromSoon();
    Cork(false);
    pa_threaded_mainloop_unlock(m_pLoop);
}

void PulseOutput::Cork(bool corked)
{
    if (m_pStream && m_bConnected)
        Release(pa_stream_cork(m_pStream, corked ? 1 : 0, nullptr, nullptr));
}

void PulseOutput::CountShortfallsFromSoon()
{
    m_countShortfallsFrom = std::chrono::steady_clock::now() + kStartGrace;
}

// Needs the loop's lock. The new count takes effect here at once, without waiting for the server's
// answer, and the time of change is reset, so a shrink comes at least 30 seconds after the last
// change in either direction.
void PulseOutput::Hold(unsigned periods)
{
    m_periods = periods;
    m_lastChange = std::chrono::steady_clock::now();
    const pa_buffer_attr buffering = Buffering(m_periodBytes, periods);
    Release(pa_stream_set_buffer_attr(m_pStream, &buffering, nullptr, nullptr));
}

void PulseOutput::OnUnderflow(pa_stream*, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    if (std::chrono::steady_clock::now() < output.m_countShortfallsFrom || output.m_periods >= output.m_maxPeriods)
        return;
    // Growth doubles up to the limit: from 4 periods with a maximum of 12 it goes to 8, then 12.
    output.Hold(std::min(output.m_periods * 2, output.m_maxPeriods));
}

void PulseOutput::OnContextState(pa_context* context, void* self)
{
    // The flag only ever falls here; nothing but a successful Open raises it.
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        static_cast<PulseOutput*>(self)->m_bConnected = false;
}

void PulseOutput::OnStreamState(pa_stream* stream, void* self)
{
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        static_cast<PulseOutput*>(self)->m_bConnected = false;
}

void PulseOutput::OnWrite(pa_stream*, std::size_t bytes, void* self)
{
    static_cast<PulseOutput*>(self)->Write(bytes);
}

// Runs with the loop's lock held, by libpulse around the callback or by Start, so a slow renderer
// holds up the loop and every call waiting for the lock.
void PulseOutput::Write(std::size_t bytes)
{
    if (!m_render)
        return;
    // libpulse's thread takes the priority asked for at its first write,
    // where the system grants it; Start() writes from the caller's thread.
    if (m_realTimePriority > 0 && pa_threaded_mainloop_in_thread(m_pLoop)) {
        const sched_param priority{m_realTimePriority};
        // The result isn't looked at: where the system refuses, the thread keeps its normal
        // scheduling. Zeroing the priority afterwards makes this a single attempt.
        pthread_setschedparam(pthread_self(), SCHED_RR, &priority);
        m_realTimePriority = 0;
    }
    // Gives back one period at a time, unlike the doubling on a shortfall: 8 periods over a base
    // of 4 need four such steps, at least two minutes.
    if (m_periods > m_basePeriods && std::chrono::steady_clock::now() - m_lastChange >= kSteadyStretch)
        Hold(m_periods - 1);
    // Only whole frames are written. Of 4100 bytes, 512 frames take 4096, and the 4 left over end
    // the loop.
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        // The size goes in as the wish and comes back as what the library's buffer really holds,
        // which may be less; the loop then goes round for the rest.
        if (pa_stream_begin_write(m_pStream, &data, &size) < 0 || !data)
            return;
        const std::size_t frames = std::min(size, bytes) / kFrameBytes;
        if (frames == 0) {
            // Memory taken by a begin must be either written or cancelled before the next one.
            pa_stream_cancel_write(m_pStream);
            return;
        }
        // Renders straight into the library's memory, so the renderer has to fill all the frames
        // it is asked for.
        m_render(static_cast<float*>(data), frames);
        if (pa_stream_write(m_pStream, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= frames * kFrameBytes;
    }
}

} // namespace dsound
