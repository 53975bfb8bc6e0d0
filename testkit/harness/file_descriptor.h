// Owned file descriptors: one that closes itself, and a pipe of two.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    void Close();

private:
    int m_fd = -1;
};

// Both ends are close-on-exec; a child keeps an end only by being handed it.
struct Pipe {
    Pipe();
    UniqueFd read;
    UniqueFd write;
};

// Opens `path` for writing, truncated, close-on-exec.
UniqueFd OpenForWriting(const std::filesystem::path& path);

// Reads up to one line from `fd`, waiting at most `timeoutMs` in all. Gives
// what was read before a newline, end of file or the time limit; `complete`
// tells whether the newline came.
std::string ReadLine(int fd, int timeoutMs, bool& complete);

} // namespace e2e
