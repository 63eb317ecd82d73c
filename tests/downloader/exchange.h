#pragma once
// The player's side of the downloader exchange, for tests: starts our downloader program from a
// copy in a temporary program folder, writes command files as the main window does, and reads
// status files as its reader does. Every wait is bounded.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/fixtures.h"
#include "tests/support/wait.h"

namespace exchangetest {

// The learner's vocabulary book, as the tests that must leave it alone write it.
inline constexpr char kBook[] = "the learner's vocabulary book";

std::string ReadFile(const std::filesystem::path &file);

// The downloader program, run from <program folder>/Downloader/DorvSoftDownloader.exe with the
// given extra environment ("NAME=value"). Killed with the object.
class DownloaderProcess
{
public:
    DownloaderProcess(const TempProgramDir &dir, std::vector<std::string> environment = {});
    ~DownloaderProcess();
    DownloaderProcess(const DownloaderProcess &) = delete;
    DownloaderProcess &operator=(const DownloaderProcess &) = delete;

    pid_t Pid() const { return m_pid; }
    // A downloader that leaves by itself (a second start, its folder gone) has ended within this
    // much: a sanitized start on a loaded machine takes seconds, one that never leaves is caught
    // all the same.
    static constexpr std::chrono::seconds kLeaveLimit{30};
    // True when the process ended within the limit; its exit status in *status.
    bool WaitExit(std::chrono::milliseconds limit, int *status);

    static std::filesystem::path Install(const TempProgramDir &dir);

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// One status file as the main window reads it: its number and its lines, trimmed.
struct Status
{
    unsigned number = 0;
    std::vector<std::string> lines;
    // Lines 11 and on: the first value smaller than the one after it, else 0.
    unsigned long long ReadyBytes() const;
    const std::string &Line(size_t n) const { return lines.at(n - 1); }
};

class PlayerSide
{
public:
    explicit PlayerSide(const TempProgramDir &dir);

    // Writes one command as the main window does: only once the downloader has taken the last
    // one (both files absent), the command file first, then the empty marker. False when the
    // previous command was not taken in time or a file could not be written.
    bool Send(const std::string &command);
    // Both command files are gone (the downloader took the command).
    bool Taken() const;
    // The first command waits for the program's start, which is slow on a busy machine.
    bool WaitTaken(std::chrono::milliseconds limit = std::chrono::seconds(60)) const;

    // Takes every status file there is, in number order, and deletes it.
    std::vector<Status> TakeStatuses();

    std::filesystem::path commandFile, markerFile, statusFolder;
};

} // namespace exchangetest
