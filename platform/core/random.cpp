/*
 * Advances one shared 32-bit state with a compare-and-swap loop, so concurrent callers each take a
 * distinct step; from state 1, next is 2745024, and 2745024 >> 16 gives 41.
 */
#include "platform/core/random.h"

#include <atomic>
#include <cstdint>

namespace {

std::atomic<std::uint32_t> g_state{1};

} // namespace

int AfxRand()
{
    std::uint32_t state = g_state.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7FFF);
}

namespace afxtest {

void ResetRandomSequence()
{
    g_state.store(1, std::memory_order_relaxed);
}

} // namespace afxtest
