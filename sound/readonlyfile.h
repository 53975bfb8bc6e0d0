// A file opened once for reading, as a stream over that one descriptor.
//
// The path is opened without blocking, whatever it names, and then looked at
// through the descriptor itself: only a regular file is read. A named pipe
// or a device put in place of the file between any earlier check and this
// open is therefore never waited on, and what is read is what was looked at.
#pragma once

#include <array>
#include <streambuf>

class ReadOnlyFile : public std::streambuf {
public:
    enum class State {
        Open,       // a regular file, ready to read
        Unopenable, // missing, unreadable, or the open failed
        NotAFile,   // opened, but a folder, pipe, device or socket
    };

    explicit ReadOnlyFile(const char* path);
    ~ReadOnlyFile() override;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    State GetState() const { return m_state; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char_type* out, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    // Reads up to count bytes at the descriptor's position: what it got, or
    // -1 on an error.
    std::streamsize ReadSome(char_type* out, std::streamsize count);

    int m_fd = -1;
    State m_state = State::Unopenable;
    // Where the descriptor stands, past what the get area still holds.
    off_type m_position = 0;
    std::array<char_type, 4096> m_buffer{};
};
