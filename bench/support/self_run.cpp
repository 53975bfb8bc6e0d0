/*
 * Starts the running executable again with its standard output on a pipe, collects that output to
 * the end, then checks the exit status. The order of closing, reading and waiting keeps the two
 * processes from blocking each other.
 */
#include "bench/support/self_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace {

// Pairs init with destroy, so the file actions are released when RunSelf throws too; copying is
// barred because two owners would destroy them twice.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
};

} // namespace

std::string RunSelf(const std::vector<std::string>& args)
{
    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    SpawnActions actions;
    // The copy made by dup2 lacks the close-on-exec flag, so the child keeps only its standard
    // output from the pipe.
    posix_spawn_file_actions_adddup2(actions.Get(), pipeEnds[1], STDOUT_FILENO);

    const std::string self = "/proc/self/exe";
    std::vector<std::string> argv = {self};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self.c_str(), actions.Get(), nullptr, pointers.data(), environ);
    // Our write end must be closed before reading: while it is open, read would never report the
    // end.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + self);
    }

    std::string output;
    std::array<char, 4096> chunk{};
    // Reading comes before waitpid, since a child that fills the pipe would wait for us while we
    // waited for it.
    for (ssize_t got; (got = read(pipeEnds[0], chunk.data(), chunk.size())) > 0;)
        output.append(chunk.data(), static_cast<std::size_t>(got));
    close(pipeEnds[0]);

    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the measuring run " + args.front() + " failed");
    return output;
}

} // namespace bench
