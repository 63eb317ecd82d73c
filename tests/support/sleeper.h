#pragma once
// A running stand-in program for process tests: a copy of sleep under a chosen file name
// (a link would show the target's name in /proc), started detached through the layer.

#include <filesystem>
#include <string>

#include "platform/core/types.h"

class SleeperProcess
{
public:
    // Copies sleep to folder/fileName and starts it for the given seconds.
    SleeperProcess(const std::filesystem::path &folder, const std::string &fileName,
                   int nSeconds = 60);
    // Kills the copy if it still runs; an id already reused by another program is left alone.
    ~SleeperProcess();
    SleeperProcess(const SleeperProcess &) = delete;
    SleeperProcess &operator=(const SleeperProcess &) = delete;

    DWORD pid() const { return m_pid; }
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
    DWORD m_pid = 0;
};
