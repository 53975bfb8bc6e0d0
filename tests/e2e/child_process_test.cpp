/*
 * Runs real shells and checks how their processes end, what they print and how their exit is
 * reported. The group tests start a shell that leaves a sleep in the background, learn the sleep's
 * pid from the shell's first line of output, end the shell in one of three ways and then poll
 * until the sleep has ended too. The RunCommand tests look only at the result: exit code, captured
 * output and the time limit. The sleeps last far longer than the waits, so one that ends in time
 * was stopped and did not simply finish.
 */
#include "testkit/harness/child_process.h"
#include "testkit/harness/file_descriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace e2e {
namespace {

// Gone, or a zombie nobody has reaped yet: either way no longer running.
bool Ended(pid_t pid)
{
    // Signal 0 delivers nothing and only asks whether the pid exists. Another error, such as
    // EPERM, still means a process is there, so only ESRCH counts as gone.
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // The third field is the state, as in "123 (sleep) S". Splitting at spaces works because the
    // command's name, the second field, holds none here. If the process vanishes before the file
    // is opened, the field stays empty and the next poll sees ESRCH.
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return field == "Z";
}

bool EndsWithin(pid_t pid, Seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Ended(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A shell that starts a long sleep in the background, prints its pid and
// then runs `then`.
struct ShellWithBackgroundSleep {
    explicit ShellWithBackgroundSleep(const std::string& then)
    {
        ChildOptions options;
        options.args = {"sh", "-c", "sleep 300 & echo $!; " + then};
        options.stdoutFd = output.write.get();
        child = std::make_unique<ChildProcess>(options);
        // Gives up this side's write end once the child has its own; while it stayed open, the
        // read end could never reach end of file.
        output.write = {};
        bool complete = false;
        // Blocks until the shell has printed the pid, so the sleep is already started when a test
        // begins. Without a number to read, stoi throws and the test fails here.
        sleepPid = std::stoi(ReadLine(output.read.get(), 10000, complete));
    }
    Pipe output;
    // Declared after the pipe and so destroyed before it: the group is stopped while the read end
    // is still open.
    std::unique_ptr<ChildProcess> child;
    pid_t sleepPid = -1;
};

TEST(ChildProcessTest, StoppingEndsEverythingInItsGroup)
{
    ShellWithBackgroundSleep shell("wait");
    ASSERT_FALSE(Ended(shell.sleepPid));
    // A death by signal is reported the way shells do it, 128 plus the signal: 143 for SIGTERM.
    EXPECT_EQ(shell.child->Stop(SIGTERM), 128 + SIGTERM);
    EXPECT_TRUE(EndsWithin(shell.sleepPid, Seconds(5)));
}

TEST(ChildProcessTest, ALeaderThatEndsTakesWhatItLeftBehindWithIt)
{
    // The shell exits by itself with the sleep still running, and Stop is not called: waiting for
    // the leader must be enough to end the rest.
    ShellWithBackgroundSleep shell("exit 4");
    EXPECT_EQ(shell.child->WaitForExit(Seconds(10)), 4);
    EXPECT_TRUE(EndsWithin(shell.sleepPid, Seconds(5)));
}

TEST(ChildProcessTest, DestroyingStopsTheGroup)
{
    // Copied out of the block, since the pid is needed after the shell object is gone.
    pid_t sleepPid = -1;
    {
        ShellWithBackgroundSleep shell("wait");
        sleepPid = shell.sleepPid;
    }
    EXPECT_TRUE(EndsWithin(sleepPid, Seconds(5)));
}

TEST(ChildProcessTest, AProgramThatCannotStartIsReported)
{
    ChildOptions options;
    options.args = {"/nonexistent/corvale-probe"};
    try {
        ChildProcess child(options);
        FAIL() << "started a program that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/corvale-probe"), std::string::npos) << error.what();
    }
}

TEST(RunCommandTest, GivesBothOutputStreamsAndTheExitCode)
{
    const auto result = RunCommand({"sh", "-c", "echo to-out; echo to-err >&2; exit 3"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.output.find("to-out"), std::string::npos);
    EXPECT_NE(result.output.find("to-err"), std::string::npos);
}

TEST(RunCommandTest, AppliesEnvironmentChangesOnTopOfItsOwn)
{
    setenv("E2E_PROBE_INHERITED", "kept", 1);
    setenv("E2E_PROBE_REMOVED", "present", 1);
    // "${NAME-gone}" gives "gone" only for an unset variable, not for an empty one, so this tells
    // removal from blanking.
    const auto result =
        RunCommand({"sh", "-c", "echo \"$E2E_PROBE_INHERITED $E2E_PROBE_SET ${E2E_PROBE_REMOVED-gone}\""},
                   Environment().Set("E2E_PROBE_SET", "set").Unset("E2E_PROBE_REMOVED"));
    EXPECT_EQ(result.output, "kept set gone\n");
}

TEST(RunCommandTest, KillsACommandThatOutrunsItsTime)
{
    const auto result = RunCommand({"sh", "-c", "echo started; sleep 60"}, {}, Seconds(0.3));
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.output, "started\n");
    EXPECT_THROW(RunChecked({"sleep", "60"}, {}, Seconds(0.3)), std::runtime_error);
}

TEST(RunCommandTest, ReturnsWhenTheCommandEndsThoughItsBackgroundHoldsTheOutput)
{
    // The background sleep inherits the output and keeps it open for 60 seconds. Reading to end of
    // file would run into the 30 second limit, which gives -1 instead of 0.
    const auto result = RunCommand({"sh", "-c", "sleep 60 & echo done"}, {}, Seconds(30));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "done\n");
}

} // namespace
} // namespace e2e
