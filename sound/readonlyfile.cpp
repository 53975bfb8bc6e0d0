/*
 * Serves a regular file to a std::istream through a small get area and one descriptor. Small reads
 * refill the area in underflow, while xsgetn drains it and then reads directly into the caller's
 * memory. Both go through ReadSome, which advances m_position, and seekoff relies on that count to
 * work out where the reader stands.
 */
#include "sound/readonlyfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// read() moves at most this much at once.
constexpr std::streamsize kLargestRead = 0x7FFFF000;

} // namespace

ReadOnlyFile::ReadOnlyFile(const char* path)
{
    m_fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    struct stat status {};
    if (fstat(m_fd, &status) != 0)
        return;
    // If fstat fails, the state stays Unopenable although the descriptor is open; the destructor
    // goes by m_fd, not by the state, and so still closes it.
    m_state = S_ISREG(status.st_mode) ? State::Open : State::NotAFile;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::streamsize ReadOnlyFile::ReadSome(char_type* out, std::streamsize count)
{
    if (m_state != State::Open)
        return -1;
    for (;;) {
        const ssize_t got = read(m_fd, out, static_cast<std::size_t>(std::min(count, kLargestRead)));
        if (got >= 0) {
            m_position += got;
            return got;
        }
        // A read interrupted by a signal before it got anything is retried; other errors end it.
        if (errno != EINTR)
            return -1;
    }
}

ReadOnlyFile::int_type ReadOnlyFile::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // Reached only with the get area used up, so overwriting the buffer loses no unread byte.
    const std::streamsize got = ReadSome(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    if (got <= 0)
        return traits_type::eof();
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
    return traits_type::to_int_type(*gptr());
}

// What the get area holds is handed out first; the rest goes from the file
// straight into the caller's memory, without a copy on the way.
std::streamsize ReadOnlyFile::xsgetn(char_type* out, std::streamsize count)
{
    const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
    std::copy_n(gptr(), buffered, out);
    // The cast cannot truncate, since the get area never holds more than the 4096 bytes of
    // m_buffer.
    gbump(static_cast<int>(buffered));
    std::streamsize done = buffered;
    while (done < count) {
        const std::streamsize got = ReadSome(out + done, count - done);
        // End of file (0) and an error (-1) both stop here, so the caller sees just a short count.
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

ReadOnlyFile::pos_type ReadOnlyFile::seekoff(off_type offset, std::ios_base::seekdir direction,
                                             std::ios_base::openmode which)
{
    if (m_state != State::Open || !(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type target = offset;
    if (direction == std::ios_base::cur) {
        // The descriptor is ahead of the reader by the unread bytes. After one 4096-byte refill
        // with 44 bytes consumed, 4096 - 4052 gives 44.
        target += m_position - (egptr() - gptr());
    } else if (direction == std::ios_base::end) {
        struct stat status {};
        if (fstat(m_fd, &status) != 0)
            return pos_type(off_type(-1));
        target += status.st_size;
    }
    if (target < 0 || lseek(m_fd, target, SEEK_SET) != target)
        return pos_type(off_type(-1));
    m_position = target;
    // Empties the get area; otherwise the next read would hand out bytes from the old position.
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
    return pos_type(target);
}

ReadOnlyFile::pos_type ReadOnlyFile::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}
