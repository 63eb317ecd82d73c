#pragma once
// The program's one pseudo-random generator. It is never seeded and reproduces the classic C
// run-time sequence (41, 18467, 6334, ...), so draws are the same in every run. Code that must
// not disturb this shared sequence keeps a generator of its own.

// The next value, 0 to 0x7FFF. Safe to call from any thread.
int AfxRand();

constexpr int AFX_RAND_MAX = 0x7FFF;
