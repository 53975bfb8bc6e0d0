/*
 * Measures what one opening of a wave file costs in wall time and in resident memory, both at its
 * peak and once settled. MeasureOpening chooses between two paths, and each takes a Mark, opens
 * the file, and calls Finish while the loaded data is still held, so that the data counts in the
 * settled figure. Checks on the result come after Finish and stay out of the figures. FormatCost
 * and ParseCost carry the three numbers as one line of text, so they must keep the same field
 * order.
 */
#include "bench/opening/opening_trial.h"

#include "sound/soundbuffer.h"

#include "bench/support/clocks.h"
#include "dsound/dsound_ref.h"
#include "testkit/process/resident_memory.h"

#include "afx/messagebox.h"
#include "dsound/dsound_offline.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

using testkit::PeakResidentBytes;
using testkit::ResetPeakResident;
using testkit::ResidentBytes;

// What documents ask for: 3D, frequency, pan and volume control.
constexpr DWORD kDocumentFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// Samples begin here in the canonical header, and the four bytes just before it hold their size,
// which is where DeclaredBytes seeks.
constexpr std::streamoff kDataOffset = 44;
constexpr DWORD kCheckedBytes = 64 * 1024;

struct Mark {
    double seconds;
    std::int64_t resident;
};

Mark Start()
{
    // The baseline is read before the peak is reset and the clock is read last, so neither memory
    // call falls inside the timed span.
    const std::int64_t resident = ResidentBytes();
    ResetPeakResident();
    return {WallSeconds(), resident};
}

// The caller passes the end time in, so the clock has been read before the memory queries here
// begin.
OpeningCost Finish(const Mark& start, double endSeconds)
{
    return {endSeconds - start.seconds, PeakResidentBytes() - start.resident, ResidentBytes() - start.resident};
}

// The data size the canonical header declares.
std::uint64_t DeclaredBytes(std::ifstream& in)
{
    unsigned char size[4] = {};
    in.seekg(kDataOffset - 4);
    in.read(reinterpret_cast<char*>(size), sizeof size);
    // The size is little-endian: bytes 00 01 00 00 give 256. The top byte is widened to 64 bits
    // first, because shifting it by 24 as an int could reach the sign bit.
    return size[0] | size[1] << 8 | size[2] << 16 | std::uint64_t{size[3]} << 24;
}

// The first bytes of the loaded buffer must be the file's first samples:
// what was timed really loaded the sound. A file that holds less than its
// header declares keeps its buffer without a 3D interface, after one message.
void CheckLoaded(CSoundBuffer& sound, const std::filesystem::path& file, std::size_t messages)
{
    std::ifstream in(file, std::ios::binary);
    // A declared size of 1000 needs a file of at least 1044 bytes; at 1043 the file counts as
    // incomplete. Extra bytes after the samples do not matter.
    const bool complete = DeclaredBytes(in) + kDataOffset <= std::filesystem::file_size(file);
    if (!sound.m_pBuffer || (sound.m_p3DBuffer != nullptr) != complete || messages != (complete ? 0 : 1))
        throw std::runtime_error("the sound buffer did not load " + file.string() + " as it should");
    in.seekg(kDataOffset);
    std::vector<char> expected(kCheckedBytes);
    in.read(expected.data(), kCheckedBytes);
    // A file shorter than 65,580 bytes yields fewer than kCheckedBytes, so the lock and the
    // comparison use the count really read.
    const auto bytes = static_cast<DWORD>(in.gcount());

    LPVOID first = nullptr;
    LPVOID second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    if (FAILED(sound.m_pBuffer->Lock(0, bytes, &first, &firstBytes, &second, &secondBytes, 0)))
        throw std::runtime_error("cannot lock the loaded buffer");
    // The whole range must come back in the first region, which also keeps memcmp within it. The
    // result is stored so that the buffer is unlocked before a mismatch throws.
    const bool same = firstBytes == bytes && std::memcmp(first, expected.data(), bytes) == 0;
    sound.m_pBuffer->Unlock(first, firstBytes, second, secondBytes);
    if (!same)
        throw std::runtime_error("the loaded buffer does not hold the file's samples");
}

OpeningCost OpenAsSoundBuffer(const std::filesystem::path& file)
{
    IDirectSound* made = nullptr;
    if (FAILED(DirectSoundCreateOffline(48000, &made)))
        throw std::runtime_error("no offline sound device");
    const ComRef<IDirectSound> device(made);

    std::size_t messages = 0;
    // Message boxes are counted and answered with IDOK during the open; CheckLoaded later compares
    // the count with what the file's completeness calls for.
    const afx::MessageBoxHandler previous = afx::SetMessageBoxHandler([&messages](const std::string&, UINT) {
        ++messages;
        return IDOK;
    });
    const Mark start = Start();
    // Declared after the device, so the sound is destroyed before the device reference is.
    auto sound = std::make_unique<CSoundBuffer>(file.c_str(), device.get(), kDocumentFlags);
    const OpeningCost cost = Finish(start, WallSeconds());
    afx::SetMessageBoxHandler(previous);
    CheckLoaded(*sound, file, messages);
    return cost;
}

OpeningCost OpenByPlainRead(const std::filesystem::path& file)
{
    const Mark start = Start();
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + file.string());
    const auto size = static_cast<std::size_t>(lseek(fd, 0, SEEK_END));
    lseek(fd, 0, SEEK_SET);
    // The block is left uninitialised, so no zero-filling pass over the memory is added to the
    // baseline's time.
    auto memory = std::make_unique_for_overwrite<char[]>(size);
    std::size_t done = 0;
    // One read may return less than was asked for, so the loop continues from where it stopped.
    // End of file or an error ends it early, and the size comparison after the close then throws.
    while (done < size) {
        const ssize_t got = read(fd, memory.get() + done, size - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    const OpeningCost cost = Finish(start, WallSeconds());
    if (done != size)
        throw std::runtime_error("short read of " + file.string());
    return cost;
}

} // namespace

OpeningCost MeasureOpening(OpeningWay way, const std::filesystem::path& file)
{
    return way == OpeningWay::SoundBuffer ? OpenAsSoundBuffer(file) : OpenByPlainRead(file);
}

std::string FormatCost(const OpeningCost& cost)
{
    std::ostringstream line;
    // Nine significant digits instead of the stream's default six keep short timings precise; the
    // two integer fields are unaffected.
    line.precision(9);
    line << cost.seconds << ' ' << cost.peakGrowth << ' ' << cost.residentGrowth;
    return line.str();
}

OpeningCost ParseCost(const std::string& line)
{
    std::istringstream in(line);
    OpeningCost cost;
    if (!(in >> cost.seconds >> cost.peakGrowth >> cost.residentGrowth))
        throw std::runtime_error("unreadable trial result: " + line);
    return cost;
}

} // namespace bench
