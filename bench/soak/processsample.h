#pragma once
// What the soak benchmark samples of its own process: resident memory, open descriptors and
// threads, printed as one "sample" line that bench/memory_soak.sh reads.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Prints "sample NUMBER SECONDS RSS_KB FDS THREADS".
inline void PrintProcessSample(int nNumber, double seconds)
{
    long rssKb = 0, threads = 0, fds = 0;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:")
            status >> rssKb;
        else if (key == "Threads:")
            status >> threads;
        status.ignore(1 << 16, '\n');
    }
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++fds;
    std::printf("sample %d %.1f %ld %ld %ld\n", nNumber, seconds, rssKb, fds, threads);
    std::fflush(stdout);
}
