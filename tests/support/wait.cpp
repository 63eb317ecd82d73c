/*
 * Polls a condition every 10 ms until it holds or a steady-clock deadline passes, running a step
 * between polls; the two-argument overload's step is afxtest::ProcessEvents.
 */
#include "tests/support/wait.h"

#include <thread>

#include "platform/testing/hooks.h"

bool WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    return WaitFor(condition, limit, [] { afxtest::ProcessEvents(); });
}

bool WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit,
             const std::function<void()> &step)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // At the deadline the condition is checked once more before the wait gives up.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
