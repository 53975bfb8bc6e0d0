/*
 * Opens pipes and files as owned, close-on-exec descriptors, turning a failed system call into
 * std::system_error, and reads a line from a descriptor against a deadline. ReadLine treats a time
 * limit, an error and end of file alike: it returns what it has with `complete` still false.
 */
#include "testkit/harness/file_descriptor.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace e2e {

Pipe::Pipe()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    read = UniqueFd(fds[0]);
    write = UniqueFd(fds[1]);
}

UniqueFd OpenForWriting(const std::filesystem::path& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path.string());
    return UniqueFd(fd);
}

std::string ReadLine(int fd, int timeoutMs, bool& complete)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    complete = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A remainder under 1 ms is cut to 0 and ends the wait, so a `timeoutMs` of 0 reads
        // nothing.
        if (left <= 0)
            return line;
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            return line;
        if (ready <= 0)
            continue;
        char c;
        // One byte at a time, so that nothing after the newline is taken from the descriptor and
        // lost to the next reader.
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return line;
        if (c == '\n') {
            complete = true;
            return line;
        }
        line += c;
    }
}

} // namespace e2e
