/*
 * Runs parec as a child process and reads its raw samples through a pipe. ReadChunk does the
 * waiting, the time stamping and the cutting into whole frames; ReadFor and WaitForOnset call it
 * in a loop until their time is up. Sound they have read is gone from the pipe, so each call sees
 * only what came after the last.
 */
#include "bench/latency/monitor_capture.h"

#include "bench/support/clocks.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace bench {

namespace {

constexpr std::size_t kFrameBytes = MonitorCapture::kChannels * sizeof(std::int16_t);
constexpr double kStartTimeout = 10.0;

} // namespace

MonitorCapture::MonitorCapture(const std::string& monitor, int fragmentMilliseconds)
{
    e2e::Pipe pipe;
    e2e::ChildOptions options;
    options.args = {"parec",
                    "--device=" + monitor,
                    "--raw",
                    "--format=s16le",
                    "--rate=" + std::to_string(kRate),
                    "--channels=" + std::to_string(kChannels),
                    "--latency-msec=" + std::to_string(fragmentMilliseconds)};
    options.stdoutFd = pipe.write.get();
    m_process = std::make_unique<e2e::ChildProcess>(options);
    // Gives up this process's write end, since a read reports end of file only once no writer is
    // left. With it held open, parec's exit would look like a mere time-out.
    pipe.write = {};
    m_pipe = std::move(pipe.read);
    if (ReadChunk(kStartTimeout).samples.empty())
        throw std::runtime_error("parec captured nothing from " + monitor);
}

MonitorCapture::~MonitorCapture()
{
    m_process->Stop(SIGTERM);
}

MonitorCapture::Chunk MonitorCapture::ReadChunk(double timeoutSeconds)
{
    pollfd ready{m_pipe.get(), POLLIN, 0};
    // Rounded up, so that a last 0.0004 s waits 1 ms instead of polling with zero and spinning.
    if (poll(&ready, 1, static_cast<int>(std::ceil(timeoutSeconds * 1000))) <= 0)
        return {};
    std::array<std::uint8_t, 64 * 1024> bytes{};
    const ssize_t got = read(m_pipe.get(), bytes.data(), bytes.size());
    const double arrived = WallSeconds();
    if (got <= 0)
        throw std::runtime_error("parec stopped");
    m_partial.insert(m_partial.end(), bytes.begin(), bytes.begin() + got);
    // Only whole frames are handed out: of 10 bytes, 8 make two frames and 2 stay in m_partial for
    // the next read. This keeps left and right from changing places.
    const std::size_t whole = m_partial.size() / kFrameBytes * kFrameBytes;
    Chunk chunk;
    chunk.arrived = arrived;
    chunk.samples.resize(whole / sizeof(std::int16_t));
    std::memcpy(chunk.samples.data(), m_partial.data(), whole);
    m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<std::ptrdiff_t>(whole));
    return chunk;
}

std::vector<std::int16_t> MonitorCapture::ReadFor(double seconds)
{
    std::vector<std::int16_t> samples;
    const double end = WallSeconds() + seconds;
    for (double left = seconds; left > 0; left = end - WallSeconds()) {
        const Chunk chunk = ReadChunk(left);
        samples.insert(samples.end(), chunk.samples.begin(), chunk.samples.end());
    }
    return samples;
}

std::optional<double> MonitorCapture::WaitForOnset(double threshold, double timeoutSeconds)
{
    // A threshold of 0.05 becomes a sample value of 1638.
    const auto limit = static_cast<int>(threshold * 32768.0);
    const double end = WallSeconds() + timeoutSeconds;
    for (double left = timeoutSeconds; left > 0; left = end - WallSeconds()) {
        const Chunk chunk = ReadChunk(left);
        const std::size_t frames = chunk.samples.size() / kChannels;
        for (std::size_t i = 0; i < chunk.samples.size(); ++i) {
            if (std::abs(int{chunk.samples[i]}) >= limit) {
                // Counts the onset's own frame too. In a chunk of 480 frames with the onset at i =
                // 193, that is frame 96, so 384 frames or 0.008 s come off the arrival time.
                const std::size_t framesAfter = frames - i / kChannels;
                return chunk.arrived - static_cast<double>(framesAfter) / kRate;
            }
        }
    }
    return std::nullopt;
}

} // namespace bench
