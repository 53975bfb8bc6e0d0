// What a PulseAudio sink plays, captured live from its monitor through parec
// with a small fragment size, each chunk stamped with the moment it arrived:
// to tell when a sound first reached the sound server.
#pragma once

#include "testkit/harness/child_process.h"
#include "testkit/harness/file_descriptor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class MonitorCapture {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // Starts parec on `monitor` (reached through this process's PulseAudio
    // environment) and returns once sound flows.
    MonitorCapture(const std::string& monitor, int fragmentMilliseconds);
    ~MonitorCapture();
    MonitorCapture(const MonitorCapture&) = delete;
    MonitorCapture& operator=(const MonitorCapture&) = delete;

    // Everything that arrives during the next `seconds`, interleaved.
    std::vector<std::int16_t> ReadFor(double seconds);
    // Reads until a sample of either channel reaches `threshold` (of full
    // scale) and gives the moment that sample reached the server: its
    // chunk's arrival time less the frames after it. Empty on time-out.
    std::optional<double> WaitForOnset(double threshold, double timeoutSeconds);

private:
    struct Chunk {
        std::vector<std::int16_t> samples;
        double arrived = 0.0;
    };
    // Waits up to `timeoutSeconds` for data; empty chunk on time-out.
    Chunk ReadChunk(double timeoutSeconds);

    e2e::UniqueFd m_pipe;
    std::unique_ptr<e2e::ChildProcess> m_process;
    std::vector<std::uint8_t> m_partial; // bytes of an unfinished frame
};

} // namespace bench
