/*
 * Lists, opens, kills and starts processes on Linux through /proc, pidfds and fork.
 * CreateToolhelp32Snapshot scans /proc once into a ProcessSnapshot, which Process32First and
 * Process32Next walk with a cursor. OpenProcess creates a ProcessHandle that
 * QueryFullProcessImageName and TerminateProcess find again by dynamic_cast, so a handle of
 * another kind makes them fail. IsGone alone decides whether a process still counts as running,
 * from the state letter in /proc/<pid>/stat.
 */
#include "platform/core/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/trace.h"

extern char **environ;

namespace {

// A copy of the matching processes at one moment, sorted by id; next is the index of the entry
// Process32Next returns, and Process32First resets it to 0.
class ProcessSnapshot : public AfxKernelObject
{
public:
    std::vector<PROCESSENTRY32> entries;
    size_t next = 0;
};

class ProcessHandle : public AfxKernelObject
{
public:
    ~ProcessHandle() override
    {
        if (pidfd >= 0)
            close(pidfd);
    }
    pid_t pid = 0;
    int pidfd = -1; // pins the process, so a reused id is never signalled; -1 without pidfd
};

std::string Basename(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text of a /proc file, at most 4 KiB; "" when it cannot be read. A process that ends
// between the open and the read answers ESRCH, which a stream would throw as an exception.
std::string ReadProcFile(const std::string &path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    // Reads until 4 KiB are collected or the file ends. An EINTR read appends nothing, because got
    // is clamped to 0, and is retried. Any other error ends the loop with got below 0, which
    // discards the partial text.
    while (text.size() < sizeof buffer
           && ((got = read(fd, buffer, sizeof buffer - text.size())) > 0
               || (got < 0 && errno == EINTR)))
        text.append(buffer, size_t(std::max<ssize_t>(got, 0)));
    close(fd);
    return got < 0 ? std::string() : text;
}

// The state letter of /proc/<pid>/stat (after the parenthesised name), or 0.
char ProcessState(pid_t pid)
{
    const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    // The last ')' is used because the name inside the parentheses may itself contain ')'; a space
    // follows it, then the state letter. For "42 (a) b) S 1" the state is 'S'.
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

bool IsGone(pid_t pid)
{
    char state = ProcessState(pid);
    // 0 means the /proc entry is gone or unreadable, 'Z' a zombie and 'X' a dead process; all
    // three count as ended.
    return state == 0 || state == 'Z' || state == 'X';
}

// The target of /proc/<pid>/exe without the " (deleted)" mark of a replaced file; "" when the
// link cannot be read.
std::string ExecutablePath(const std::string &procDir)
{
    char target[4096];
    ssize_t n = readlink((procDir + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0)
        return std::string();
    std::string path(target, size_t(n));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.ends_with(deleted))
        path.resize(path.size() - deleted.size());
    return path;
}

// The file name of the process's executable: from its path, else argv[0].
std::string ExecutableName(const std::string &procDir)
{
    const std::string path = ExecutablePath(procDir);
    if (!path.empty())
        return Basename(path);
    const std::string cmdline = ReadProcFile(procDir + "/cmdline");
    // cmdline holds the arguments separated by NULs, so the text up to the first NUL is argv[0].
    // When there is neither an exe link nor a command line this gives "", and the snapshot skips
    // the process.
    return Basename(cmdline.substr(0, cmdline.find('\0')));
}

ProcessSnapshot *SnapshotOf(HANDLE h)
{
    return dynamic_cast<ProcessSnapshot *>(AfxKernelObject::FromHandle(h));
}

BOOL NextEntry(HANDLE hSnapshot, PROCESSENTRY32 *lppe, bool first)
{
    ProcessSnapshot *snapshot = SnapshotOf(hSnapshot);
    // dwSize must cover the whole structure because the entire entry, its dwSize included, is
    // copied over *lppe.
    if (snapshot == nullptr || lppe == nullptr || lppe->dwSize < sizeof(PROCESSENTRY32))
        return FALSE;
    if (first)
        snapshot->next = 0;
    if (snapshot->next >= snapshot->entries.size())
        return FALSE;
    *lppe = snapshot->entries[snapshot->next++];
    return TRUE;
}

int PidfdOpen(pid_t pid)
{
#ifdef SYS_pidfd_open
    // Returns a descriptor for exactly this process, or -1 with errno set. When the headers define
    // no call number it fails with ENOSYS, and callers then work from the plain id.
    return int(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

int PidfdSendSignal(int pidfd, int sig)
{
#ifdef SYS_pidfd_send_signal
    return int(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
#else
    (void)pidfd;
    (void)sig;
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD)
{
    if ((dwFlags & TH32CS_SNAPPROCESS) == 0)
        return INVALID_HANDLE_VALUE;
    DIR *proc = opendir("/proc");
    if (proc == nullptr) {
        AfxTrace(TraceLevel::Error, "process snapshot: cannot list /proc: %s",
                 std::strerror(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto *snapshot = new ProcessSnapshot;
    const uid_t uid = geteuid();
    while (dirent *e = readdir(proc)) {
        char *end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || pid <= 0)
            continue;
        std::string dir = std::string("/proc/") + e->d_name;
        struct stat st;
        // The owner of /proc/<pid> is compared with the effective user id, so only this user's
        // processes are listed; a process that ended meanwhile fails stat or IsGone.
        if (stat(dir.c_str(), &st) != 0 || st.st_uid != uid || IsGone(pid_t(pid)))
            continue;
        std::string name = ExecutableName(dir);
        if (name.empty())
            continue;
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        entry.th32ProcessID = DWORD(pid);
        entry.cntThreads = 1;
        std::string gbk = Utf8ToGbk(name).GetString();
        // The entry is zero-initialised and at most MAX_PATH-1 bytes are copied, so szExeFile
        // stays NUL-terminated even when a long name is cut.
        std::memcpy(entry.szExeFile, gbk.data(), std::min(gbk.size(), sizeof entry.szExeFile - 1));
        snapshot->entries.push_back(entry);
    }
    closedir(proc);
    // readdir has no defined order, so sorting by id makes walks repeatable.
    std::sort(snapshot->entries.begin(), snapshot->entries.end(),
              [](const PROCESSENTRY32 &a, const PROCESSENTRY32 &b) {
                  return a.th32ProcessID < b.th32ProcessID;
              });
    return snapshot->Handle();
}

BOOL Process32First(HANDLE hSnapshot, PROCESSENTRY32 *lppe)
{
    return NextEntry(hSnapshot, lppe, true);
}

BOOL Process32Next(HANDLE hSnapshot, PROCESSENTRY32 *lppe)
{
    return NextEntry(hSnapshot, lppe, false);
}

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId)
{
    const pid_t pid = pid_t(dwProcessId);
    // Signal 0 tests that the process exists and may be signalled.
    if (pid <= 0 || IsGone(pid) || kill(pid, 0) != 0)
        return nullptr;
    auto *process = new ProcessHandle;
    process->pid = pid;
    // Where pidfd is unavailable (old kernels, sandboxes) the id alone is used.
    process->pidfd = PidfdOpen(pid);
    return process->Handle();
}

BOOL QueryFullProcessImageName(HANDLE hProcess, DWORD, LPSTR lpExeName, DWORD *lpdwSize)
{
    auto *process = dynamic_cast<ProcessHandle *>(AfxKernelObject::FromHandle(hProcess));
    if (process == nullptr || lpExeName == nullptr || lpdwSize == nullptr || IsGone(process->pid))
        return FALSE;
    const std::string path = ExecutablePath("/proc/" + std::to_string(process->pid));
    if (path.empty())
        return FALSE;
    const CString strPath = FromOsPath(path);
    // The path's length must be below the buffer size to leave room for the NUL: a buffer of 10
    // holds at most 9 characters of the converted GBK path.
    if (DWORD(strPath.GetLength()) >= *lpdwSize)
        return FALSE;
    std::memcpy(lpExeName, strPath.GetString(), size_t(strPath.GetLength()) + 1);
    *lpdwSize = DWORD(strPath.GetLength());
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT)
{
    auto *process = dynamic_cast<ProcessHandle *>(AfxKernelObject::FromHandle(hProcess));
    if (process == nullptr)
        return FALSE;
    const int rc = process->pidfd >= 0 ? PidfdSendSignal(process->pidfd, SIGKILL)
                                       : kill(process->pid, SIGKILL);
    if (rc != 0) {
        AfxTrace(TraceLevel::Warning, "cannot terminate process %d: %s", int(process->pid),
                 std::strerror(errno));
        return FALSE;
    }
    // The kill is asynchronous; wait a bounded time until the process has ended.
    if (process->pidfd >= 0) {
        // A pidfd becomes readable once its process has ended, so poll returns early then. Its
        // result is not checked, and TRUE is returned even if the second runs out.
        pollfd pfd{process->pidfd, POLLIN, 0};
        poll(&pfd, 1, 1000);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!IsGone(process->pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return TRUE;
}

DWORD AfxStartDetachedProcess(const std::string &osPath, const std::vector<std::string> &osArgs,
                              const std::string &osWorkingDir)
{
    // Everything the children need is prepared before fork: after it only async-signal-safe
    // calls are made.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(osPath.c_str()));
    for (const std::string &arg : osArgs)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const char *dir = osWorkingDir.empty() ? nullptr : osWorkingDir.c_str();

    int pidPipe[2], execPipe[2];
    // Both pipes are close-on-exec. pidPipe carries the grandchild's id from the intermediate
    // child; execPipe closes unread when exec succeeds and carries errno when the start fails.
    if (pipe2(pidPipe, O_CLOEXEC) != 0)
        return 0;
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        close(pidPipe[0]);
        close(pidPipe[1]);
        return 0;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The intermediate child: a new session, the program's process, then exit at once so
        // that the program is adopted by the system and never becomes our zombie.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            sigset_t none;
            sigemptyset(&none);
            // The signal mask and ignored signals carry over into the new program across exec, so
            // the mask is cleared and SIGPIPE is reset to its default.
            sigprocmask(SIG_SETMASK, &none, nullptr);
            signal(SIGPIPE, SIG_DFL);
            int err = 0;
            if (dir != nullptr && chdir(dir) != 0)
                err = errno;
            else {
                execve(argv[0], argv.data(), environ);
                err = errno;
            }
            ssize_t ignored = write(execPipe[1], &err, sizeof err);
            (void)ignored;
            _exit(127);
        }
        ssize_t ignored = write(pidPipe[1], &grandchild, sizeof grandchild);
        (void)ignored;
        // A failed second fork sends -1 as the id and exits with 1; the parent turns that -1 into
        // a result of 0.
        _exit(grandchild > 0 ? 0 : 1);
    }
    close(pidPipe[1]);
    close(execPipe[1]);
    pid_t started = -1;
    if (child > 0) {
        // Reaping the intermediate child, retried on EINTR, leaves no zombie. That child wrote the
        // id into the pipe before exiting, so the read that follows does not block.
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (read(pidPipe[0], &started, sizeof started) != ssize_t(sizeof started))
            started = -1;
        // The exec pipe closes on a successful exec; an error number arrives otherwise.
        int err = 0;
        ssize_t n;
        while ((n = read(execPipe[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        // n == 0 means the pipe closed with nothing written, so exec succeeded. A read error (n <
        // 0) also keeps the id.
        if (n > 0) {
            AfxTrace(TraceLevel::Warning, "cannot start %s: %s", osPath.c_str(),
                     std::strerror(err));
            started = -1;
        }
    }
    close(pidPipe[0]);
    close(execPipe[0]);
    return started > 0 ? DWORD(started) : 0;
}
