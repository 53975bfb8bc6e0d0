// A file swapped for a named pipe while the framework opens it, as anyone
// who can write to its folder can do: whatever the timing, the open hands
// back a regular file or refuses with the framework's message, and never
// waits on the pipe. A racer renames a pipe and a regular file over the
// name in turn, keeping each pipe open for writing so that an open that
// does reach one returns (and is caught) instead of hanging the test.
#include "files/fileopen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reliability {
namespace {

namespace fs = std::filesystem;

constexpr int kOpens = 20000;

class SwapRacer {
public:
    explicit SwapRacer(fs::path path) : m_path(std::move(path)), m_thread([this] { Race(); }) {}
    ~SwapRacer()
    {
        m_bStop = true;
        m_thread.join();
    }
    SwapRacer(const SwapRacer&) = delete;
    SwapRacer& operator=(const SwapRacer&) = delete;

private:
    void Race()
    {
        const fs::path pipe = m_path.string() + ".pipe";
        const fs::path file = m_path.string() + ".file";
        while (!m_bStop) {
            ::mkfifo(pipe.c_str(), 0600);
            const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            ::rename(pipe.c_str(), m_path.c_str());
            std::ofstream(file, std::ios::binary) << "RIFF";
            ::rename(file.c_str(), m_path.c_str());
            ::close(writer);
        }
    }

    fs::path m_path;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

TEST(SwappedFile, TheFrameworksOpenHandsBackARegularFileOrRefusesButNeverAPipe)
{
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    const fs::path folder = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / "swapped";
    fs::create_directories(folder);
    const fs::path path = folder / "race.wav";
    std::ofstream(path, std::ios::binary) << "RIFF";

    int regular = 0;
    int refused = 0;
    int pipes = 0;
    std::string refusal;
    {
        const SwapRacer racer(path);
        for (int i = 0; i < kOpens; ++i) {
            std::string message;
            const files::UniqueFile file = files::OpenForReading(path.string(), message);
            struct stat opened {};
            if (!file) {
                ++refused;
                if (message.find("not found") == std::string::npos)
                    refusal = message;
            } else if (::fstat(::fileno(file.get()), &opened) == 0 && S_ISREG(opened.st_mode)) {
                ++regular;
            } else {
                ++pipes;
            }
        }
    }
    EXPECT_EQ(pipes, 0) << "opens that handed back the pipe (" << regular << " regular, " << refused << " refused)";
    EXPECT_GT(regular, 0);
    EXPECT_EQ(refusal, path.string() + "\nThis is not a file that can be opened.");
}

} // namespace
} // namespace reliability
