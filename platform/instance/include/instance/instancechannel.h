// The files of the single-instance channel, in the user's runtime folder
// ($XDG_RUNTIME_DIR, mode 0700; never the abstract namespace or a shared
// folder):
//     <name>.instance        the local socket the running instance listens on
//     <name>.instance.lock   locked (flock) by that instance for its whole
//                            run; the system lets go of it however the
//                            process ends, so a crash leaves nothing held
//     <name>.instance.claim  locked for a moment by whoever binds the
//                            socket, so that no two starts replace each
//                            other's socket
// Plain POSIX sockets and locks: a start uses them before it makes any Qt
// application.
#pragma once

#include <sys/types.h>

#include <string>

namespace instance {

// The socket path of a program's channel for this user: "<runtime folder>/
// <name>.instance". Empty when there is no usable runtime folder or the
// path would not fit a local socket address (108 bytes).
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
    bool HoldsLock() const { return m_nLockFd >= 0; }
    void Unlock();

    // Listens at the path. A socket file nobody answers on is replaced, and
    // so is one the process `replacing` listens on (an instance given up
    // on); one another live process listens on never is.
    ListenResult Listen(pid_t replacing = 0);
    bool IsListening() const { return m_nListenFd >= 0; }
    int ListeningDescriptor() const { return m_nListenFd; }
    // Whether the socket file at the path is still the one this process
    // listens on.
    bool HasSocketFile() const;
    // Stops listening; the socket file goes too while it is this process's.
    void StopListening();

    // Stops listening, then lets go of the lock.
    void Close();

private:
    std::string m_strPath;
    int m_nLockFd = -1;
    int m_nListenFd = -1;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
};

} // namespace instance
