#pragma once
// Processes: a snapshot of the running processes read from /proc, termination, and the
// detached start of a program.
//
// A snapshot lists only the current user's processes. An entry's szExeFile is the file name
// (GBK) of its executable, taken from /proc/<pid>/exe, or from argv[0] when that link cannot
// be read; the 15-byte kernel name is never used, so a long name such as
// "DorvSoftDownloader.exe" is matched whole. Processes that have ended (zombies) are left out.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/types.h"

constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;
constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;

struct PROCESSENTRY32
{
    DWORD dwSize; // set to sizeof(PROCESSENTRY32) before Process32First
    DWORD cntUsage;
    DWORD th32ProcessID;
    UINT_PTR th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    char szExeFile[MAX_PATH];
};

// Takes a snapshot of the processes (TH32CS_SNAPPROCESS; the process id is ignored), or
// returns INVALID_HANDLE_VALUE when /proc cannot be read. Release it with CloseHandle.
HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
// Fill *lppe with the first / next entry; FALSE after the last one, for a handle that is not a
// snapshot, or when lppe->dwSize is smaller than sizeof(PROCESSENTRY32).
BOOL Process32First(HANDLE hSnapshot, PROCESSENTRY32 *lppe);
BOOL Process32Next(HANDLE hSnapshot, PROCESSENTRY32 *lppe);

// Opens a running process of the current user; nullptr when it does not exist, has ended or
// may not be signalled. Release it with CloseHandle.
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
// The full path of the process's executable in program form (GBK, backslashes), links
// resolved; the flags are ignored. *lpdwSize is the buffer's size in characters on entry and
// the path's length without its NUL on success. FALSE when the process has ended, its
// executable cannot be read, or the buffer is too small.
BOOL QueryFullProcessImageName(HANDLE hProcess, DWORD dwFlags, LPSTR lpExeName, DWORD *lpdwSize);
// Kills the process (the exit code cannot be chosen here and is ignored) and waits up to one
// second for it to end, so that a snapshot taken afterwards no longer lists it.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

// Starts a program detached from this one (its own session; it outlives the program and is
// never left as a zombie of it). Arguments are system texts (UTF-8), argv[0] excluded; an
// empty working folder keeps the current one. Returns the new process id, or 0 when the
// program could not be started (missing, not executable, bad working folder).
DWORD AfxStartDetachedProcess(const std::string &osPath, const std::vector<std::string> &osArgs,
                              const std::string &osWorkingDir);
