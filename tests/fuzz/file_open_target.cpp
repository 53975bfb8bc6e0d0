// Bytes as what stands at a path the framework opens: the first byte picks
// the kind of thing (a regular file holding the other bytes, a pipe with or
// without a writer, a folder, a socket, a device, symbolic links to some of
// them, nothing at all), and the framework's open of that path must keep
// its promise for it without ever waiting: a regular file opens and reads
// back exactly its bytes; anything else is refused with its own message.
#include "tests/fuzz/fuzz_target.h"

#include "files/fileopen.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Kind {
    Regular,
    PipeWithoutWriter,
    PipeWithWriter,
    Folder,
    LinkToRegular,
    LinkToPipe,
    Socket,
    Device,
    Missing,
    DanglingLink,
};
constexpr int kKinds = 10;

// The scratch folder every input is set up in, and a pipe writer that the
// current input may hold.
class Session {
public:
    Session()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvale-fuzz-open.XXXXXX";
        fuzz::Require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        m_folder = pattern;
    }
    ~Session()
    {
        Clear();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path Path() const { return m_folder / "input.wav"; }
    fs::path Aside() const { return m_folder / "aside"; }

    void Clear()
    {
        if (m_nWriter >= 0)
            ::close(m_nWriter);
        m_nWriter = -1;
        std::error_code ignored;
        fs::remove_all(Path(), ignored);
        fs::remove_all(Aside(), ignored);
    }

    void Set(Kind kind, const std::vector<std::uint8_t>& content)
    {
        Clear();
        const fs::path path = Path();
        switch (kind) {
        case Kind::Regular: Write(path, content); break;
        case Kind::PipeWithoutWriter: fuzz::Require(::mkfifo(path.c_str(), 0600) == 0, "a pipe can be made"); break;
        case Kind::PipeWithWriter:
            fuzz::Require(::mkfifo(path.c_str(), 0600) == 0, "a pipe can be made");
            m_nWriter = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            break;
        case Kind::Folder: fs::create_directory(path); break;
        case Kind::LinkToRegular:
            Write(Aside(), content);
            fs::create_symlink(Aside(), path);
            break;
        case Kind::LinkToPipe:
            fuzz::Require(::mkfifo(Aside().c_str(), 0600) == 0, "a pipe can be made");
            fs::create_symlink(Aside(), path);
            break;
        case Kind::Socket: MakeSocketFile(path); break;
        case Kind::Device: fs::create_symlink("/dev/null", path); break;
        case Kind::Missing: break;
        case Kind::DanglingLink: fs::create_symlink(Aside(), path); break;
        }
    }

private:
    static void Write(const fs::path& path, const std::vector<std::uint8_t>& content)
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        fuzz::Require(file.good(), "the input file is written");
    }

    static void MakeSocketFile(const fs::path& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.native().copy(address.sun_path, sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        fuzz::Require(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
                      "a socket file can be made");
        ::close(fd);
    }

    fs::path m_folder;
    int m_nWriter = -1;
};

std::string Expected(Kind kind, const std::string& path)
{
    switch (kind) {
    case Kind::Regular:
    case Kind::LinkToRegular: return {};
    case Kind::Folder: return path + "\nThis is a folder, not a file.";
    case Kind::Missing:
    case Kind::DanglingLink: return path + "\nThe file was not found.";
    default: return path + "\nThis is not a file that can be opened.";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Session session;
    if (size == 0)
        return 0;
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    const std::vector<std::uint8_t> content(data + 1, data + size);
    session.Set(kind, content);

    const std::string path = session.Path().string();
    std::string message;
    const files::UniqueFile file = files::OpenForReading(path, message);
    const std::string expected = Expected(kind, path);
    if (expected.empty()) {
        fuzz::Require(file != nullptr && message.empty(), "a regular file opens without a message");
        std::vector<std::uint8_t> bytes;
        std::array<std::uint8_t, 4096> chunk{};
        while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get()))
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        fuzz::Require(bytes == content, "the opened file reads back exactly its bytes");
    } else {
        fuzz::Require(file == nullptr, "only a regular file is kept open");
        fuzz::Require(message == expected, "a refusal gives the framework's message for what stands there");
    }
    session.Clear();
    return 0;
}
