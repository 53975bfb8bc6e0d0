/*
 * Runs parec as a child process that writes a monitor's sound to a wave file, and ties that file
 * to the steady clock. The constructor returns only once the file holds samples, having worked
 * back from its size to the moment the recording began, and Elapsed() counts from that moment.
 * SoFar() reads the file while it grows; Stop() ends parec first and then reads it.
 */
#include "testkit/harness/recorder.h"

#include "testkit/harness/file_descriptor.h"
#include "testkit/harness/text_file.h"

#include <csignal>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

constexpr Seconds kStartTimeout(15);
// A wave header is well under this; a file larger holds sound.
constexpr std::uintmax_t kHeaderBytesAtMost = 512;
constexpr std::uintmax_t kCanonicalHeaderBytes = 44;
// An s16le sample takes 2 bytes, and a frame holds one sample for each channel.
constexpr int kBytesPerFrame = SoundServer::kChannels * 2;

std::uintmax_t SizeOf(const std::filesystem::path& path)
{
    // A file that parec has not made yet counts as empty instead of throwing, so the start-up loop
    // can keep polling.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

} // namespace

Recorder::Recorder(const SoundServer& server, std::filesystem::path wavePath)
    : Recorder(server, std::move(wavePath), server.MonitorName())
{
}

Recorder::Recorder(const SoundServer& server, std::filesystem::path wavePath, const std::string& source)
    : m_path(std::move(wavePath))
    , m_logDirectory("corvale-parec")
{
    // A file left from an earlier recording could pass the size test below before parec has
    // written anything.
    std::filesystem::remove(m_path);
    const auto logPath = m_logDirectory.Path() / "parec.log";
    const UniqueFd log = OpenForWriting(logPath);
    ChildOptions options;
    options.args = {"parec",
                    "--device=" + source,
                    "--file-format=wav",
                    "--format=s16le",
                    "--rate=" + std::to_string(SoundServer::kSampleRate),
                    "--channels=" + std::to_string(SoundServer::kChannels),
                    "--latency-msec=20",
                    m_path.string()};
    options.environment = server.ClientEnvironment();
    options.stdoutFd = log.get();
    options.stderrFd = log.get();
    m_process = std::make_unique<ChildProcess>(options);

    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
        const auto size = SizeOf(m_path);
        if (size > kHeaderBytesAtMost) {
            // The sound already in the file tells how long ago the recording began. With two
            // channels, a size of 4140 less the 44 header bytes is 4096 bytes, or 1024 frames;
            // divided by the sample rate, that is the time to set the start back by.
            const double recorded =
                static_cast<double>(size - kCanonicalHeaderBytes) / (SoundServer::kSampleRate * kBytesPerFrame);
            m_start = std::chrono::steady_clock::now() -
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(recorded));
            return;
        }
        if (!m_process->Running())
            throw std::runtime_error("parec ended at start-up: " + ReadTextFile(logPath));
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("parec recorded nothing: " + ReadTextFile(logPath));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Recorder::~Recorder() = default;

double Recorder::Elapsed() const
{
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now() - m_start).count();
}

Recording Recorder::SoFar() const
{
    return ReadWaveRecording(m_path);
}

Recording Recorder::Stop()
{
    // parec finishes the wave header when asked to end.
    m_process->Stop(SIGTERM);
    return ReadWaveRecording(m_path);
}

} // namespace e2e
