/*
 * Makes a named pipe and polls it from a thread until destruction, which stops the thread before
 * removing the pipe.
 */
#include "tests/reliability/fifo_watch.h"

#include <chrono>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reliability {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

} // namespace

FifoWatch::FifoWatch(std::filesystem::path path) : m_path(std::move(path))
{
    if (mkfifo(m_path.c_str(), 0644) != 0)
        throw std::system_error(errno, std::generic_category(), "mkfifo " + m_path.string());
    // Started only once the pipe exists, because Watch opens it by name.
    m_thread = std::thread([this] { Watch(); });
}

FifoWatch::~FifoWatch()
{
    m_bStop = true;
    m_thread.join();
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

// Opening the writing end without blocking succeeds exactly when a reader
// has the pipe open.
void FifoWatch::Watch()
{
    while (!m_bStop) {
        const int writer = open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            // Counts polls, not openings: a reader that keeps the pipe open over three polls adds
            // three.
            ++m_nReaders;
            close(writer);
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace reliability
