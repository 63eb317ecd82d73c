// The thread wrapper: start once, join for the exit code, detach, and a destructor that waits
// for a thread still running instead of killing it.

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "app/thread.h"

namespace {

class Worker : public Thread
{
public:
    explicit Worker(std::atomic<int> &done, DWORD nSleepMs = 0) : m_done(done), m_nSleepMs(nSleepMs)
    {}
    ~Worker() override { Join(); }

protected:
    DWORD Run(int nArgument) override
    {
        Sleep(m_nSleepMs);
        ++m_done;
        return DWORD(nArgument * 2);
    }

private:
    std::atomic<int> &m_done;
    DWORD m_nSleepMs;
};

TEST(Threads, StartsOnceAndJoinGivesTheExitCode)
{
    std::atomic<int> done{0};
    Worker worker(done);
    EXPECT_EQ(worker.Join(), 0u) << "never started: nothing to wait for";
    EXPECT_EQ(worker.Start(21), 1);
    EXPECT_EQ(worker.Start(5), 1) << "a second start answers the flag and starts nothing";
    EXPECT_EQ(worker.Join(), 42u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(worker.Join(), 0u) << "joined once";
}

TEST(Threads, DetachedThreadsAreNotWaitedFor)
{
    std::atomic<int> done{0};
    {
        Worker worker(done);
        worker.Start(1);
        worker.Detach();
        EXPECT_EQ(worker.Join(), 0u);
        while (done == 0)
            Thread::Sleep(1);
    }
    std::atomic<int> early{0};
    Worker detachedFirst(early); // outlives its thread: Run touches it only before "early"
    detachedFirst.Detach();
    EXPECT_EQ(detachedFirst.Start(3), 1);
    EXPECT_EQ(detachedFirst.Join(), 0u) << "detached as it started";
    while (early == 0)
        Thread::Sleep(1);
}

TEST(Threads, DestructionWaitsForARunningThread)
{
    std::atomic<int> done{0};
    {
        Worker worker(done, 100);
        worker.Start(0);
    }
    EXPECT_EQ(done, 1) << "the thread ran to its end";
}

} // namespace
