#pragma once
// The one bounded wait of the tests.

#include <chrono>
#include <functional>

// Polls the condition until it holds, delivering posted messages and the toolkit's events
// meanwhile; false when it still does not hold when the time is up. A caller that gets false
// fails naming what it awaited.
bool WaitFor(const std::function<bool()> &condition,
             std::chrono::milliseconds limit = std::chrono::seconds(30));
// The same, running step between two polls instead (the scenes run the real event loop).
bool WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit,
             const std::function<void()> &step);
