/*
 * Tests AfxRand: the values it yields after the sequence is reset, and that draws from several
 * threads advance one shared sequence without losing steps.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/testing/hooks.h"

TEST(Random, UnseededSequenceIsTheClassicOne)
{
    // The hook puts the sequence back at its start so the values are reproducible.
    afxtest::ResetRandomSequence();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(AfxRand(), value);
}

TEST(Random, ConcurrentDrawsLoseNoStep)
{
    // 4 x 1000 draws from several threads leave the sequence where 4000 draws in a row do.
    afxtest::ResetRandomSequence();
    for (int i = 0; i < 4000; ++i)
        AfxRand();
    // The 4001st value, drawn in a single thread, serves as the reference.
    const int next = AfxRand();
    afxtest::ResetRandomSequence();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i)
                AfxRand();
        });
    for (std::thread &t : threads)
        t.join();
    // Equal only if all 4000 threaded draws advanced the shared state.
    EXPECT_EQ(AfxRand(), next);
}
