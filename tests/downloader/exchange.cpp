/*
 * Drives the downloader exchange from the player's side for tests. DownloaderProcess copies the
 * downloader into a temporary program folder and spawns it with this process's environment, minus
 * the program-folder override. It is killed and reaped on destruction unless WaitExit already
 * reaped it. PlayerSide writes a command file and then an empty marker, but only once both earlier
 * files are gone. TakeStatuses reads the numbered status files in numeric order, trims each line
 * and deletes each file.
 */
#include "tests/downloader/exchange.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/paths.h"

extern char **environ;

namespace exchangetest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path &file)
{
    return ReadBytes(file);
}

fs::path DownloaderProcess::Install(const TempProgramDir &dir)
{
    fs::path exe = dir.path() / "Downloader" / "DorvSoftDownloader.exe";
    fs::create_directories(exe.parent_path());
    // Copies only when absent, so a second process started on the same folder reuses the installed
    // copy.
    if (!fs::exists(exe))
        fs::copy_file(QUILL_DOWNLOADER_EXE, exe);
    return exe;
}

DownloaderProcess::DownloaderProcess(const TempProgramDir &dir,
                                     std::vector<std::string> environment)
{
    fs::path exe = Install(dir);
    // The program finds its folder from its own place: the override is not passed on.
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        // 22 is the prefix length, so only entries named exactly QUILLMERE_PROGRAM_DIR are
        // dropped.
        if (std::strncmp(*entry, "QUILLMERE_PROGRAM_DIR=", 22) != 0)
            env.emplace_back(*entry);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    for (std::string &extra : environment)
        env.push_back(std::move(extra));
    // envp points into the strings of env, which stays alive until after posix_spawn returns.
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = exe.string();
    char *argv[] = {path.data(), nullptr};
    if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        throw std::runtime_error("cannot start the downloader");
}

DownloaderProcess::~DownloaderProcess()
{
    // Only WaitExit sets m_reaped; otherwise the process is killed and waited for, so no zombie
    // remains.
    if (!m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool DownloaderProcess::WaitExit(std::chrono::milliseconds limit, int *status)
{
    return WaitFor(
        [&] {
            // WNOHANG keeps each poll from blocking; once reaped, the pid is never waited on
            // again.
            if (!m_reaped && waitpid(m_pid, status, WNOHANG) == m_pid)
                m_reaped = true;
            return m_reaped;
        },
        limit);
}

unsigned long long Status::ReadyBytes() const
{
    for (size_t i = 10; i + 1 < lines.size(); ++i) {
        unsigned long long value = std::strtoull(lines[i].c_str(), nullptr, 10);
        unsigned long long next = std::strtoull(lines[i + 1].c_str(), nullptr, 10);
        if (value < next)
            return value;
    }
    return 0;
}

PlayerSide::PlayerSide(const TempProgramDir &dir)
{
    fs::path exchange = dir.path() / "AppData" / "CommandExchange" / "Player2Downloader";
    fs::create_directories(exchange);
    commandFile = exchange / "command.data";
    markerFile = exchange / "commandcopy.data";
    statusFolder = dir.path() / "AppData" / "DataExchange" / "DownloaderData";
}

bool PlayerSide::Taken() const
{
    return !fs::exists(commandFile) && !fs::exists(markerFile);
}

bool PlayerSide::WaitTaken(std::chrono::milliseconds limit) const
{
    return WaitFor([this] { return Taken(); }, limit);
}

bool PlayerSide::Send(const std::string &command)
{
    if (!WaitTaken())
        return false;
    // A command folder that is not there (being replaced, say) fails the send, never loses the
    // command unnoticed.
    std::ofstream out(commandFile, std::ios::binary | std::ios::trunc);
    out << command;
    out.close();
    std::ofstream marker(markerFile, std::ios::binary | std::ios::trunc);
    marker.close();
    // Checked after close, so a file that failed to open or write makes the send fail.
    return out.good() && marker.good();
}

std::vector<Status> PlayerSide::TakeStatuses()
{
    std::map<unsigned, fs::path> found;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(statusFolder, ec)) {
        std::string name = entry.path().filename().string();
        // A name like "3.data" is keyed 3, and the map orders files by that number; a name without
        // leading digits is keyed 0, and a later name with the same key replaces the earlier one.
        if (name.size() > 5 && name.ends_with(".data"))
            found[unsigned(std::strtoul(name.c_str(), nullptr, 10))] = entry.path();
    }
    std::vector<Status> statuses;
    for (const auto &[number, path] : found) {
        Status status;
        status.number = number;
        std::istringstream text(ReadFile(path));
        std::string line;
        while (std::getline(text, line)) {
            size_t first = line.find_first_not_of(" \t\r");
            size_t last = line.find_last_not_of(" \t\r");
            status.lines.push_back(
                first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
        }
        // Removing each file after reading means the next call returns only newer files; a removal
        // error lands in ec and is ignored.
        fs::remove(path, ec);
        statuses.push_back(std::move(status));
    }
    return statuses;
}

} // namespace exchangetest
