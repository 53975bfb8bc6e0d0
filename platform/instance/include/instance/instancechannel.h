// The files of the single-instance channel, in the user's runtime folder
// ($XDG_RUNTIME_DIR, mode 0700; never the abstract namespace or a shared
// folder). A session without one gets the private folder of the user's own
// that Qt falls back to, "runtime-<user>" in $TMPDIR (when that is a folder)
// or /tmp, and is told so once on standard error; where even that cannot
// be had, the program runs without the channel:
//     <name>.instance        the local socket the running instance listens on
//     <name>.instance.lock   locked (flock) by that instance for its whole
//                            run; the system lets go of it however the
//                            process ends, so a crash leaves nothing held
//     <name>.instance.claim  locked for a moment by whoever binds the
//                            socket, so that no two starts replace each
//                            other's socket
// Plain POSIX sockets and locks, not Qt's QLocalSocket, QLocalServer and
// QLockFile, because these do not keep what the channel promises (each
// measured on Qt 6.4):
// - A start uses the channel before it makes any Qt application. Without
//   one, QLocalSocket cannot wait out a full backlog (it retries on a
//   timer, which needs an event loop: it stays "connecting", says
//   "Unknown error" and prints Qt's thread warnings), and it offers no way
//   to learn the listener's process, which tells a stopped instance from a
//   busy one.
// - QLocalServer stops accepting for good once accept() fails for want of
//   descriptors: with 200 clients against a limit of 27 descriptors it took
//   21, and in 3.5 s after those were closed it took none of the 179 still
//   waiting;
//   this server pauses and takes them once descriptors are free.
// - QLockFile's lock is the file's existence, judged stale by whether the
//   process it names still runs; it passed the same storm as flock (of 1000
//   processes at once, exactly one took it, fresh and after a SIGKILLed
//   holder), but its verdict is a guess about a process id, where flock is
//   let go of by the kernel however the holder ends, and "its lock is free"
//   is what decides whether a start may take the channel over.
#pragma once

#include "files/uniquefd.h"

#include <sys/types.h>

#include <string>

namespace instance {

// The socket path of a program's channel for this user: "<runtime folder>/
// <name>.instance". Empty when there is no usable runtime folder or the
// path would not fit a local socket address (108 bytes). Makes the private
// fallback folder when the session names none (XDG_RUNTIME_DIR is left
// alone); drops a TMPDIR that names no folder from the environment.
std::string ShellChannelPath(const std::string& programName);

// What a connection attempt found at a channel path.
struct ChannelPeer {
    enum class State {
        Nobody,    // no socket file, or one nobody listens on (left by a crash)
        Listening, // a process listens: pid
        Full,      // a process listens but takes no more connections now
    } state = State::Nobody;
    pid_t pid = 0;
};

// Connects without waiting; the connected non-blocking descriptor, or -1
// with what was found instead.
int ConnectToChannel(const std::string& path, ChannelPeer& peer);
// Who listens at path; the probe connection is closed at once.
ChannelPeer ProbeChannel(const std::string& path);

enum class ProcessState { Running, Stopped, Gone };
// Whether a process runs, is stopped (SIGSTOP, a debugger) or is gone.
ProcessState StateOfProcess(pid_t pid);

// This process's hold on the channel: the lock and the listening socket.
class CInstanceChannel {
public:
    enum class ListenResult { Listening, AnotherListens, Failed };

    explicit CInstanceChannel(std::string path);
    ~CInstanceChannel();
    CInstanceChannel(const CInstanceChannel&) = delete;
    CInstanceChannel& operator=(const CInstanceChannel&) = delete;

    const std::string& Path() const { return m_strPath; }

    // Takes the instance lock without waiting; true while this process
    // holds it.
    bool TryLock();
    bool HoldsLock() const { return static_cast<bool>(m_lock); }
    void Unlock();

    // Listens at the path. A socket file nobody answers on is replaced, and
    // so is one the process `replacing` listens on (an instance given up
    // on); one another live process listens on never is.
    ListenResult Listen(pid_t replacing = 0);
    bool IsListening() const { return static_cast<bool>(m_listener); }
    int ListeningDescriptor() const { return m_listener.get(); }
    // Whether the socket file at the path is still the one this process
    // listens on.
    bool HasSocketFile() const;
    // Stops listening; the socket file goes too while it is this process's.
    void StopListening();

    // Stops listening, then lets go of the lock.
    void Close();

private:
    std::string m_strPath;
    files::UniqueFd m_lock;
    files::UniqueFd m_listener;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
};

} // namespace instance
