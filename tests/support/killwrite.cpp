#include "tests/support/killwrite.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for one progress byte from the child: false when it ended or stayed silent for 30 s.
bool ReadProgress(int fd)
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n == 1)
            return true;
        if (n == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

// Set in a process started to run one test alone.
constexpr char kAloneVariable[] = "QUILL_KILLWRITE_ALONE";

int ThreadCount()
{
    std::error_code ec;
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/task", ec),
                             std::filesystem::directory_iterator()));
}

// Runs the current test again, alone, in a new process of this program; its output becomes
// part of the failure message when it fails.
void RunCurrentTestAlone()
{
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::string exe = "/proc/self/exe";
    char *argv[] = {exe.data(), const_cast<char *>(filter.c_str()), nullptr};
    std::vector<char *> env;
    for (char **e = environ; *e; ++e)
        env.push_back(*e);
    std::string alone = std::string(kAloneVariable) + "=1";
    env.push_back(alone.data());
    env.push_back(nullptr);

    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = -1;
    const int nSpawn = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string output;
    if (nSpawn == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;)
            if (n > 0)
                output.append(buffer, size_t(n));
            else if (errno != EINTR)
                break;
    }
    close(fds[0]);
    ASSERT_EQ(nSpawn, 0) << "cannot start the test alone";
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
        << "the test run alone failed (status " << nStatus << "):\n"
        << output;
}

} // namespace

std::string FileBytes(const std::string &strOsPath)
{
    std::ifstream in(strOsPath, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ExpectKilledWritesLeaveOldOrNew(const std::function<void(int nRound)> &write,
                                     const std::function<std::string()> &state, int nKills)
{
    const Clock::time_point start = Clock::now();
    write(0);
    const std::string strFirst = state();
    write(1);
    const std::string strSecond = state();
    ASSERT_NE(strFirst, strSecond) << "the two writes must leave different results";
    const long long nOneWriteUs = std::max<long long>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() / 2, 1);
    // A child forked from a process with other threads may find a lock (the allocator's, a
    // logger's) held by a thread that does not exist in it, and never get past it. In a process
    // with threads left by earlier tests (a whole suite run in one) the test runs again alone in
    // a new one, and this one goes on from the second complete write.
    if (ThreadCount() > 1 && std::getenv(kAloneVariable) == nullptr) {
        RunCurrentTestAlone();
        return;
    }

    const unsigned nSeed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(nSeed));
    std::mt19937 random(nSeed);
    for (int nKill = 0; nKill < nKills; ++nKill) {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child: only the write routine, then one byte per finished write; never back
            // into the test framework.
            close(fds[0]);
            for (int n = 0;; ++n) {
                write(n);
                [[maybe_unused]] const ssize_t nIgnored = ::write(fds[1], "w", 1);
            }
        }
        close(fds[1]);
        // Once the child has written once (so it is known to work), anywhere in its next two
        // writes.
        const bool bWorking = ReadProgress(fds[0]);
        const long long nDelayUs =
            std::uniform_int_distribution<long long>(0, 2 * nOneWriteUs)(random);
        if (bWorking)
            std::this_thread::sleep_for(std::chrono::microseconds(nDelayUs));
        kill(pid, SIGKILL);
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        close(fds[0]);
        ASSERT_TRUE(bWorking) << "the child never finished a write";
        ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL)
            << "the child ended by itself";
        const std::string strAfter = state();
        EXPECT_TRUE(strAfter == strFirst || strAfter == strSecond)
            << "kill " << nKill << " after " << nDelayUs << " us (one write " << nOneWriteUs
            << " us) left " << strAfter.size() << " bytes: " << strAfter.substr(0, 200);
    }
}
