// A named pipe for the program to be handed, watched from a thread of its
// own. Opening a pipe for reading blocks until a writer comes, so a program
// that opens one hangs: the watch notices any reader, notes it, and lets it
// go by opening and closing the writing end, so that the test ends and
// reports the fault instead of hanging.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace reliability {

class FifoWatch {
public:
    explicit FifoWatch(std::filesystem::path path);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // How many times someone had the pipe open for reading.
    int ReadersSeen() const { return m_nReaders; }

private:
    void Watch();

    std::filesystem::path m_path;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nReaders{0};
    std::thread m_thread;
};

} // namespace reliability
