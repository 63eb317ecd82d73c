#include "platform/core/allocator.h"

#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <malloc.h>

namespace {

// The user-interface thread's pool and one that every other thread shares. More pools bought no
// playback time in the video benchmark.
constexpr int kMaxPools = 2;

std::atomic<bool> releaseRunning{false};
std::atomic<bool> releaseAsked{false};

void ReleaseWhileAsked()
{
    do {
        while (releaseAsked.exchange(false))
            malloc_trim(0);
        releaseRunning = false;
        // A request that came after the last round but saw the release still running.
    } while (releaseAsked && !releaseRunning.exchange(true));
}

} // namespace

void AfxLimitAllocatorPools()
{
    if (const char *chosen = std::getenv("MALLOC_ARENA_MAX"); chosen && *chosen)
        return;
    mallopt(M_ARENA_MAX, kMaxPools);
}

void AfxReleaseFreeMemory()
{
    releaseAsked = true;
    if (releaseRunning.exchange(true))
        return;
    try {
        std::thread(ReleaseWhileAsked).detach();
    } catch (const std::system_error &) {
        ReleaseWhileAsked();
    }
}
