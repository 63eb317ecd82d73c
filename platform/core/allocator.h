#pragma once
// How much memory the C library's allocator keeps after threads free it. Every thread that
// allocates may get a pool of its own (up to eight a core), and what is freed stays in its pool
// for later use; libvlc starts and ends its decoder threads with every media it plays, so a long
// session would otherwise leave more and more memory behind in pools nobody uses again.

// Bounds the number of pools for the whole process, unless the environment chose a number
// (MALLOC_ARENA_MAX). Call at start, before threads are made.
void AfxLimitAllocatorPools();
// Hands the free memory of every pool back to the system, on a thread of its own: the release
// takes a tenth of a second or more after a decoder's end, which the caller does not wait for.
// Asked for while one runs, the running one goes round once more.
void AfxReleaseFreeMemory();
