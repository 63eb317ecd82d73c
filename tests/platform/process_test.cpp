// Process snapshots, termination and detached starts, on copies of a real program.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "tempdir.h"
#include "tests/support/sleeper.h"
#include "tests/support/wait.h"

namespace {

// A copy of sleep under the given name (a link would show the target's name in /proc).
std::string CopySleep(const TempDir &dir, const std::string &name)
{
    std::string path = dir.Os(name);
    std::filesystem::copy_file("/bin/sleep", path);
    return path;
}

// The ids of the snapshot's entries with exactly this executable name.
std::vector<DWORD> FindByName(const char *name)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (std::strcmp(entry.szExeFile, name) == 0)
            ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

TEST(Process, DetachedProgramIsFoundByItsFullFileNameAndTerminated)
{
    TempDir dir;
    // Longer than the kernel's 15-byte name, and this run's own: the snapshot lists every
    // process of the user, other runs of this test among them.
    const std::string name = "QuillSnapshotProbe-" + std::to_string(getpid()) + ".exe";
    SleeperProcess sleeper(dir.Os(), name);
    const DWORD pid = sleeper.pid();
    ASSERT_NE(pid, 0u);

    EXPECT_EQ(FindByName(name.c_str()), std::vector<DWORD>{pid});
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_TRUE(FindByName(lower.c_str()).empty());
    EXPECT_TRUE(FindByName(name.substr(0, 15).c_str()).empty());

    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(TerminateProcess(process, 0));
    EXPECT_TRUE(CloseHandle(process));
    // Gone (or a zombie of whoever adopted it) as soon as TerminateProcess returns.
    EXPECT_TRUE(FindByName(name.c_str()).empty());
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, pid), nullptr);
}

// Two copies of one program name in two folders are told apart by their full paths, in
// program form; a buffer without room for the path and its NUL gets nothing.
TEST(Process, FullImagePathTellsCopiesOfOneNameApart)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Os("甲"));
    std::filesystem::create_directories(dir.Os("乙"));
    SleeperProcess first(dir.Os("甲"), "QuillImageProbe.exe");
    SleeperProcess second(dir.Os("乙"), "QuillImageProbe.exe");
    for (const SleeperProcess *sleeper : {&first, &second}) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, sleeper->pid());
        ASSERT_NE(process, nullptr);
        char path[MAX_PATH] = {};
        DWORD size = sizeof path;
        ASSERT_TRUE(QueryFullProcessImageName(process, 0, path, &size));
        const CString expected = FromOsPath(sleeper->path().string());
        EXPECT_STREQ(path, expected.GetString());
        EXPECT_EQ(size, DWORD(expected.GetLength()));
        DWORD tooSmall = DWORD(expected.GetLength());
        EXPECT_FALSE(QueryFullProcessImageName(process, 0, path, &tooSmall));
        CloseHandle(process);
    }
}

TEST(Process, SnapshotListsThisProcessAndEnumeratesFromTheStart)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry{};
    EXPECT_FALSE(Process32First(snapshot, &entry)); // dwSize not set
    entry.dwSize = sizeof entry;
    bool self = false;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        ++count;
        if (entry.th32ProcessID == DWORD(getpid())) {
            self = true;
            EXPECT_STREQ(entry.szExeFile,
                         std::filesystem::read_symlink("/proc/self/exe").filename().c_str());
        }
    }
    EXPECT_TRUE(self);
    ASSERT_TRUE(Process32First(snapshot, &entry)); // starts over
    int again = 1;
    while (Process32Next(snapshot, &entry))
        ++again;
    EXPECT_EQ(again, count);
    EXPECT_TRUE(CloseHandle(snapshot));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(Process, OtherUsersProcessesAreNotListed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to start a process as another user";
    TempDir dir;
    std::filesystem::permissions(dir.Os(), std::filesystem::perms::owner_all
                                               | std::filesystem::perms::group_exec
                                               | std::filesystem::perms::others_exec);
    const std::string path = CopySleep(dir, "QuillOtherUser.exe");
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) == 0 && setuid(65534) == 0)
            execl(path.c_str(), path.c_str(), "30", static_cast<char *>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    struct Reap
    {
        pid_t pid;
        ~Reap()
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reap{pid};
    ASSERT_TRUE(WaitFor([&] {
        std::error_code ec;
        return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename()
               == "QuillOtherUser.exe";
    })) << "the child to run the copy as the other user";
    EXPECT_TRUE(FindByName("QuillOtherUser.exe").empty());
}

TEST(Process, StartFailuresReturnZero)
{
    TempDir dir;
    dir.WriteFile("plain.txt", "not a program");
    EXPECT_EQ(AfxStartDetachedProcess(dir.Os("missing.exe"), {}, ""), 0u);
    EXPECT_EQ(AfxStartDetachedProcess(dir.Os("plain.txt"), {}, ""), 0u);
    EXPECT_EQ(AfxStartDetachedProcess("/bin/true", {}, dir.Os("no-such-folder")), 0u);
}

TEST(Process, DetachedProgramRunsInTheGivenFolderWithItsArguments)
{
    TempDir dir;
    DWORD pid = AfxStartDetachedProcess(
        "/bin/sh", {"-c", "pwd -P > out.txt; echo \"$1\" >> out.txt", "sh", "a b"}, dir.Os());
    ASSERT_NE(pid, 0u);
    // The shell ends on its own.
    std::string expected = std::filesystem::canonical(dir.Os()).string() + "\na b\n";
    EXPECT_TRUE(WaitFor([&] { return dir.ReadFile("out.txt") == expected; }))
        << "the shell's output, so far \"" << dir.ReadFile("out.txt") << "\"";
}

} // namespace
