#include "instance/instancechannel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// sun_path of a local socket address holds 108 bytes, the final NUL included.
constexpr std::size_t kMaxSocketPathBytes = sizeof(sockaddr_un::sun_path) - 1;
// Whoever holds the claim lock holds it for one bind; a start waits this
// long at most for it.
constexpr auto kClaimWait = std::chrono::milliseconds(2000);
constexpr auto kClaimRetry = std::chrono::milliseconds(2);

bool AddressOf(const std::string& path, sockaddr_un& address)
{
    if (path.empty() || path.size() > kMaxSocketPathBytes)
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

int OpenLockFile(const std::string& path)
{
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// The claim lock, held while the socket file is replaced or removed.
class ClaimGuard {
public:
    explicit ClaimGuard(const std::string& channelPath) : m_fd(OpenLockFile(channelPath + ".claim"))
    {
        const auto deadline = std::chrono::steady_clock::now() + kClaimWait;
        while (m_fd && ::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) {
                m_fd = files::UniqueFd();
                break;
            }
            std::this_thread::sleep_for(kClaimRetry);
        }
    }

    explicit operator bool() const { return static_cast<bool>(m_fd); }

private:
    files::UniqueFd m_fd;
};

// A folder only this user may enter: theirs, and closed to everyone else.
bool IsPrivateFolder(const std::string& path, bool followLinks)
{
    struct stat info {};
    const int found = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return found == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The temporary folder: $TMPDIR when it is an absolute path to a folder,
// else /tmp. A TMPDIR that names no folder is dropped from the environment,
// so that Qt and the libraries fall back to /tmp as well (Qt would resolve
// it to an empty path, and make its folders at the root).
std::string TemporaryFolder(std::string& told)
{
    const char* tmpdir = std::getenv("TMPDIR");
    if (!tmpdir || tmpdir[0] == '\0')
        return "/tmp";
    struct stat info {};
    if (tmpdir[0] == '/' && ::stat(tmpdir, &info) == 0 && S_ISDIR(info.st_mode))
        return tmpdir;
    told = "TMPDIR (" + std::string(tmpdir) + ") is not a folder, so /tmp is used; ";
    ::unsetenv("TMPDIR");
    return "/tmp";
}

// This user's name, as Qt names its own fallback runtime folder after it;
// the number when the user has no name.
std::string UserName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        found->pw_name[0] != '\0')
        return found->pw_name;
    return std::to_string(static_cast<unsigned long>(::geteuid()));
}

// Said once per process, on standard error.
void TellOnce(const std::string& message)
{
    static bool told = false;
    if (!std::exchange(told, true))
        std::fprintf(stderr, "%s\n", message.c_str());
}

// The user's runtime folder: $XDG_RUNTIME_DIR when it is set to a private
// folder. Without one, the private folder Qt itself falls back to,
// "runtime-<user>" in the temporary folder, made here when it is not there
// yet, so that the program and Qt use one folder and none elsewhere.
// XDG_RUNTIME_DIR itself is left as it is: the sound server's clients find
// their server by it. Empty when no private folder can be had: the program
// then runs without the channel.
std::string RuntimeFolder(const std::string& programName)
{
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    if (session && session[0] == '/' && IsPrivateFolder(session, true))
        return session;
    std::string told = session && session[0] != '\0'
                           ? "XDG_RUNTIME_DIR (" + std::string(session) + ") is not a private folder of this user's; "
                           : std::string("XDG_RUNTIME_DIR is not set; ");
    const std::string fallback = TemporaryFolder(told) + "/runtime-" + UserName();
    if ((::mkdir(fallback.c_str(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(fallback, false)) {
        TellOnce(programName + ": " + told + "using " + fallback + " as the runtime folder");
        return fallback;
    }
    TellOnce(programName + ": " + told + fallback +
             " is not a private folder of this user's; running without the single-instance channel");
    return {};
}

} // namespace

std::string instance::ShellChannelPath(const std::string& programName)
{
    std::string name;
    for (const char c : programName) {
        const auto byte = static_cast<unsigned char>(c);
        name +=
            byte < 0x80 && (std::isalnum(byte) || c == '-' || c == '_') ? static_cast<char>(std::tolower(byte)) : '_';
    }
    if (name.empty())
        return {};
    const std::string runtimeDir = RuntimeFolder(name);
    if (runtimeDir.empty())
        return {};
    const std::string path = runtimeDir + "/" + name + ".instance";
    if (path.size() > kMaxSocketPathBytes)
        return {};
    return path;
}

int instance::ConnectToChannel(const std::string& path, ChannelPeer& peer)
{
    peer = {};
    sockaddr_un address;
    if (!AddressOf(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A full backlog answers EAGAIN: someone listens, busy.
        if (errno == EAGAIN)
            peer.state = ChannelPeer::State::Full;
        ::close(fd);
        return -1;
    }
    peer.state = ChannelPeer::State::Listening;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0)
        peer.pid = credentials.pid;
    return fd;
}

instance::ChannelPeer instance::ProbeChannel(const std::string& path)
{
    ChannelPeer peer;
    const files::UniqueFd probe(ConnectToChannel(path, peer));
    return peer;
}

instance::ProcessState instance::StateOfProcess(pid_t pid)
{
    if (pid <= 0)
        return ProcessState::Gone;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return ProcessState::Gone;
    // "pid (name) S ...": the name may hold anything, so the state is the
    // first field after the last ')'.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size())
        return ProcessState::Gone;
    switch (line[nameEnd + 2]) {
    case 'T':
    case 't': return ProcessState::Stopped;
    case 'Z':
    case 'X': return ProcessState::Gone;
    default: return ProcessState::Running;
    }
}

instance::CInstanceChannel::CInstanceChannel(std::string path) : m_strPath(std::move(path)) {}

instance::CInstanceChannel::~CInstanceChannel()
{
    Close();
}

bool instance::CInstanceChannel::TryLock()
{
    if (HoldsLock())
        return true;
    files::UniqueFd lock(OpenLockFile(m_strPath + ".lock"));
    if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    m_lock = std::move(lock);
    return true;
}

void instance::CInstanceChannel::Unlock()
{
    m_lock = files::UniqueFd();
}

instance::CInstanceChannel::ListenResult instance::CInstanceChannel::Listen(pid_t replacing)
{
    if (IsListening())
        return ListenResult::Listening;
    sockaddr_un address;
    if (!AddressOf(m_strPath, address))
        return ListenResult::Failed;
    const ClaimGuard claim(m_strPath);
    if (!claim)
        return ListenResult::Failed;

    const ChannelPeer peer = ProbeChannel(m_strPath);
    if (peer.state == ChannelPeer::State::Full ||
        (peer.state == ChannelPeer::State::Listening && peer.pid != replacing))
        return ListenResult::AnotherListens;

    files::UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener)
        return ListenResult::Failed;
    // The socket file is made with the socket's own mode: this user only.
    ::fchmod(listener.get(), S_IRUSR | S_IWUSR);
    ::unlink(m_strPath.c_str());
    struct stat file {};
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), SOMAXCONN) != 0 || ::stat(m_strPath.c_str(), &file) != 0)
        return ListenResult::Failed;
    m_listener = std::move(listener);
    m_socketDevice = file.st_dev;
    m_socketInode = file.st_ino;
    return ListenResult::Listening;
}

bool instance::CInstanceChannel::HasSocketFile() const
{
    struct stat file {};
    return IsListening() && ::stat(m_strPath.c_str(), &file) == 0 && S_ISSOCK(file.st_mode) &&
           file.st_dev == m_socketDevice && file.st_ino == m_socketInode;
}

void instance::CInstanceChannel::StopListening()
{
    if (!IsListening())
        return;
    {
        const ClaimGuard claim(m_strPath);
        if (claim && HasSocketFile())
            ::unlink(m_strPath.c_str());
    }
    m_listener = files::UniqueFd();
}

void instance::CInstanceChannel::Close()
{
    StopListening();
    Unlock();
}
