#pragma once
// Kills a write at random moments: a forked child runs the program's own write routine over and
// over and is ended with SIGKILL, as a crash or a killed program would end it.

#include <functional>
#include <string>

// Runs write(0) and write(1) here first, taking state() after each as the two complete results
// (they must differ) and their time as that of one write. Then nKills times: a child process
// calls write(n) for n = 0, 1, 2, ... without end (even n writes the first content, odd n the
// second) and is killed at a random moment of its second or third write; state() must then
// equal one of the two complete results. Failures name the kill and its delay, with the seed.
// The forks need a process without other threads: in one that has them, the current test runs
// again alone in a new process, which must pass, and this one goes on after the two writes.
void ExpectKilledWritesLeaveOldOrNew(const std::function<void(int nRound)> &write,
                                     const std::function<std::string()> &state, int nKills = 20);

// The bytes of a file ("<missing>" when it cannot be read).
std::string FileBytes(const std::string &strOsPath);
