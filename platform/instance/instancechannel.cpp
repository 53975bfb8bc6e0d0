#include "instance/instancechannel.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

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
    explicit ClaimGuard(const std::string& channelPath) : m_nFd(OpenLockFile(channelPath + ".claim"))
    {
        const auto deadline = std::chrono::steady_clock::now() + kClaimWait;
        while (m_nFd >= 0 && ::flock(m_nFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) {
                ::close(std::exchange(m_nFd, -1));
                break;
            }
            std::this_thread::sleep_for(kClaimRetry);
        }
    }
    ~ClaimGuard()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    ClaimGuard(const ClaimGuard&) = delete;
    ClaimGuard& operator=(const ClaimGuard&) = delete;

    explicit operator bool() const { return m_nFd >= 0; }

private:
    int m_nFd;
};

} // namespace

std::string instance::ShellChannelPath(const std::string& programName)
{
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty() || !runtimeDir.startsWith(u'/'))
        return {};
    QString name = QString::fromStdString(programName).toLower();
    std::replace_if(
        name.begin(), name.end(),
        [](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_'; }, u'_');
    if (name.isEmpty())
        return {};
    const QByteArray path = QFile::encodeName(runtimeDir + u'/' + name + QStringLiteral(".instance"));
    if (static_cast<std::size_t>(path.size()) > kMaxSocketPathBytes)
        return {};
    return path.toStdString();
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
    const int fd = ConnectToChannel(path, peer);
    if (fd >= 0)
        ::close(fd);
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
    const int fd = OpenLockFile(m_strPath + ".lock");
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_nLockFd = fd;
    return true;
}

void instance::CInstanceChannel::Unlock()
{
    if (m_nLockFd >= 0)
        ::close(std::exchange(m_nLockFd, -1));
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

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ListenResult::Failed;
    // The socket file is made with the socket's own mode: this user only.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::unlink(m_strPath.c_str());
    struct stat file {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::stat(m_strPath.c_str(), &file) != 0) {
        ::close(fd);
        return ListenResult::Failed;
    }
    m_nListenFd = fd;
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
    ::close(std::exchange(m_nListenFd, -1));
}

void instance::CInstanceChannel::Close()
{
    StopListening();
    Unlock();
}
