#include "tests/support/killwrite.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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
