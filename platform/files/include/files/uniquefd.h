// An owned file descriptor, closed when it goes.
#pragma once

#include <unistd.h>
#include <utility>

namespace files {

// Holds at most one descriptor, -1 meaning none; moves hand it over through release, so the source
// no longer closes it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_nFd(fd) {}
    ~UniqueFd()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    UniqueFd(UniqueFd&& other) noexcept : m_nFd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        // The temporary takes the new descriptor, then closes the old one as it dies; moving onto
        // itself keeps the descriptor.
        UniqueFd(std::move(other)).swap(*this);
        return *this;
    }

    int get() const { return m_nFd; }
    int release() { return std::exchange(m_nFd, -1); }
    void swap(UniqueFd& other) noexcept { std::swap(m_nFd, other.m_nFd); }
    explicit operator bool() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};

} // namespace files
