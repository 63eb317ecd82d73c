/*
 * Emulates a Win32-style file handle API over POSIX descriptors: a HANDLE is the descriptor number
 * cast to a pointer, and INVALID_HANDLE_VALUE stands for no descriptor. CreateFile yields such
 * handles, and the read, write, seek, size, information and time functions take them back and act
 * on the descriptor. FILETIME values, in 100-nanosecond ticks, are converted to and from timespec.
 * Anonymous mappings are memfd descriptors: CreateFileMapping makes one, MapViewOfFile maps it and
 * records each view's length in a mutex-guarded table, and UnmapViewOfFile needs that length to
 * unmap.
 */
#include "platform/core/filehandle.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/paths.h"
#include "platform/core/trace.h"

namespace {

int Fd(HANDLE h)
{
    // INVALID_HANDLE_VALUE becomes -1; any other handle, a null one included, is read as a
    // descriptor number.
    return h == INVALID_HANDLE_VALUE ? -1 : int(reinterpret_cast<intptr_t>(h));
}

HANDLE FromFd(int fd)
{
    return reinterpret_cast<HANDLE>(intptr_t(fd));
}

FILETIME FromTimespec(const struct timespec &ts)
{
    // Seconds and nanoseconds become 100 ns ticks shifted by FILETIME_UNIX_EPOCH; for example
    // tv_sec 1 and tv_nsec 500 give 10000005 ticks plus that offset. A negative result is clamped
    // to 0.
    long long ticks =
        (long long)ts.tv_sec * 10000000LL + ts.tv_nsec / 100 + (long long)FILETIME_UNIX_EPOCH;
    return ULLToFileTime(ticks < 0 ? 0 : ULONGLONG(ticks));
}

struct timespec ToTimespec(const FILETIME &ft)
{
    long long ticks = (long long)FileTimeToULL(ft) - (long long)FILETIME_UNIX_EPOCH;
    long long seconds = ticks / 10000000LL;
    long long rest = ticks % 10000000LL;
    // Division truncates toward zero, so the remainder is moved into range: ticks of -1 give
    // seconds -1 and tv_nsec 999999900 rather than seconds 0 and a negative tv_nsec.
    if (rest < 0) {
        rest += 10000000LL;
        --seconds;
    }
    struct timespec ts
    {};
    ts.tv_sec = time_t(seconds);
    ts.tv_nsec = long(rest * 100);
    return ts;
}

// Views of anonymous mappings and their lengths, which munmap needs.
std::mutex g_viewsMutex;
std::map<const void *, size_t> g_views;

} // namespace

HANDLE CreateFile(LPCTSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                  void *lpSecurityAttributes, DWORD dwCreationDisposition,
                  DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    (void)dwShareMode;
    (void)lpSecurityAttributes;
    (void)hTemplateFile;
    // A null or empty name fails without a log line, as does an unknown creation disposition
    // below.
    if (lpFileName == nullptr || *lpFileName == '\0')
        return INVALID_HANDLE_VALUE;
    bool bRead = (dwDesiredAccess & GENERIC_READ) != 0;
    bool bWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    // Access with neither GENERIC_READ nor GENERIC_WRITE opens read-only.
    int flags = bRead && bWrite ? O_RDWR : bWrite ? O_WRONLY : O_RDONLY;
    switch (dwCreationDisposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    default:
        return INVALID_HANDLE_VALUE;
    }
    bool bReadOnly = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // The mode only matters when open creates the file; the process umask still applies.
    mode_t mode = bReadOnly ? 0444 : 0666;
    // O_CLOEXEC keeps the descriptor from being inherited across exec.
    int fd = open(ToOsPath(lpFileName).c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0) {
        struct stat st;
        // POSIX lets a directory be opened read-only; it is refused here with EISDIR, so the log
        // line below names the cause.
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            close(fd);
            fd = -1;
            errno = EISDIR;
        }
    }
    if (fd < 0) {
        AfxTrace(TraceLevel::Warning, "CreateFile: cannot open %s: %s", lpFileName,
                 std::strerror(errno));
        return INVALID_HANDLE_VALUE;
    }
    // Truncating an existing file keeps its old mode, so the requested mode is applied explicitly.
    // The umask can only be read by setting it, hence setting 0 and restoring; with mode 0666 and
    // umask 022 the file gets 0644.
    if (dwCreationDisposition == CREATE_ALWAYS) {
        mode_t mask = umask(0);
        umask(mask);
        if (fchmod(fd, mode & ~mask) != 0)
            AfxTrace(TraceLevel::Warning, "CreateFile: cannot set the mode of %s", lpFileName);
    }
    return FromFd(fd);
}

BOOL ReadFile(HANDLE hFile, void *lpBuffer, DWORD nNumberOfBytesToRead, DWORD *lpNumberOfBytesRead,
              void *lpOverlapped)
{
    // The count is zeroed first, so every failure reports 0 bytes.
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = 0;
    int fd = Fd(hFile);
    if (fd < 0 || lpOverlapped != nullptr || (lpBuffer == nullptr && nNumberOfBytesToRead > 0))
        return FALSE;
    DWORD nDone = 0;
    // Reads until the request is filled, the end of the file (n == 0, still TRUE with a shorter
    // count) or an error; EINTR restarts the read.
    while (nDone < nNumberOfBytesToRead) {
        ssize_t n = read(fd, static_cast<char *>(lpBuffer) + nDone, nNumberOfBytesToRead - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FALSE;
        if (n == 0)
            break;
        nDone += DWORD(n);
        // A pipe delivers what it has; the original returns then too.
        if (nDone < nNumberOfBytesToRead && lseek(fd, 0, SEEK_CUR) < 0)
            break;
    }
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = nDone;
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, const void *lpBuffer, DWORD nNumberOfBytesToWrite,
               DWORD *lpNumberOfBytesWritten, void *lpOverlapped)
{
    // Partial writes are continued; a failing or zero-byte write stops with FALSE and reports the
    // bytes written so far.
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = 0;
    int fd = Fd(hFile);
    if (fd < 0 || lpOverlapped != nullptr || (lpBuffer == nullptr && nNumberOfBytesToWrite > 0))
        return FALSE;
    DWORD nDone = 0;
    while (nDone < nNumberOfBytesToWrite) {
        ssize_t n =
            write(fd, static_cast<const char *>(lpBuffer) + nDone, nNumberOfBytesToWrite - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (lpNumberOfBytesWritten != nullptr)
                *lpNumberOfBytesWritten = nDone;
            return FALSE;
        }
        nDone += DWORD(n);
    }
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = nDone;
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG *lpDistanceToMoveHigh,
                     DWORD dwMoveMethod)
{
    int fd = Fd(hFile);
    int whence = dwMoveMethod == FILE_BEGIN     ? SEEK_SET
                 : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                 : dwMoveMethod == FILE_END     ? SEEK_END
                                                : -1;
    if (fd < 0 || whence < 0)
        return INVALID_SET_FILE_POINTER;
    // With a high part the two halves form one 64-bit signed distance: high -1 and low -16 give
    // -16. Without it the 32-bit distance is sign-extended.
    long long distance =
        lpDistanceToMoveHigh != nullptr
            ? (long long)((ULONGLONG(DWORD(*lpDistanceToMoveHigh)) << 32) | DWORD(lDistanceToMove))
            : (long long)lDistanceToMove;
    // lseek refuses a resulting position before the start, so a failed seek leaves the position as
    // it was.
    off_t pos = lseek(fd, off_t(distance), whence);
    if (pos < 0)
        return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh != nullptr)
        *lpDistanceToMoveHigh = LONG(ULONGLONG(pos) >> 32);
    return DWORD(ULONGLONG(pos) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE hFile, DWORD *lpFileSizeHigh)
{
    struct stat st;
    int fd = Fd(hFile);
    if (fd < 0 || fstat(fd, &st) != 0)
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh != nullptr)
        *lpFileSizeHigh = DWORD(ULONGLONG(st.st_size) >> 32);
    return DWORD(ULONGLONG(st.st_size) & 0xFFFFFFFFu);
}

BOOL GetFileInformationByHandle(HANDLE hFile, BY_HANDLE_FILE_INFORMATION *lpFileInformation)
{
    int fd = Fd(hFile);
    if (fd < 0 || lpFileInformation == nullptr)
        return FALSE;
    struct statx stx
    {};
    // An empty path with AT_EMPTY_PATH makes statx describe the descriptor itself.
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION &info = *lpFileInformation;
    info = BY_HANDLE_FILE_INFORMATION{};
    DWORD attributes = 0;
    if (S_ISDIR(stx.stx_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Read-only means the owner write bit is clear; a file with neither bit gets
    // FILE_ATTRIBUTE_NORMAL.
    if ((stx.stx_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    info.dwFileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    auto fromStatx = [](const struct statx_timestamp &t) {
        struct timespec ts
        {};
        ts.tv_sec = time_t(t.tv_sec);
        ts.tv_nsec = long(t.tv_nsec);
        return FromTimespec(ts);
    };
    info.ftLastWriteTime = fromStatx(stx.stx_mtime);
    info.ftLastAccessTime = fromStatx(stx.stx_atime);
    // When the file system reports no birth time, the creation time is the last write time.
    info.ftCreationTime =
        (stx.stx_mask & STATX_BTIME) != 0 ? fromStatx(stx.stx_btime) : info.ftLastWriteTime;
    info.nFileSizeHigh = DWORD(stx.stx_size >> 32);
    info.nFileSizeLow = DWORD(stx.stx_size & 0xFFFFFFFFu);
    info.nNumberOfLinks = stx.stx_nlink;
    info.nFileIndexHigh = DWORD(stx.stx_ino >> 32);
    info.nFileIndexLow = DWORD(stx.stx_ino & 0xFFFFFFFFu);
    // The volume serial packs the device major above the minor, and the file index below is the
    // inode, so the pair identifies the file.
    info.dwVolumeSerialNumber = DWORD(stx.stx_dev_major << 16 | stx.stx_dev_minor);
    return TRUE;
}

BOOL GetFileTime(HANDLE hFile, FILETIME *lpCreationTime, FILETIME *lpLastAccessTime,
                 FILETIME *lpLastWriteTime)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(hFile, &info))
        return FALSE;
    if (lpCreationTime != nullptr)
        *lpCreationTime = info.ftCreationTime;
    if (lpLastAccessTime != nullptr)
        *lpLastAccessTime = info.ftLastAccessTime;
    if (lpLastWriteTime != nullptr)
        *lpLastWriteTime = info.ftLastWriteTime;
    return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME *lpCreationTime, const FILETIME *lpLastAccessTime,
                 const FILETIME *lpLastWriteTime)
{
    (void)lpCreationTime;
    int fd = Fd(hFile);
    if (fd < 0)
        return FALSE;
    // UTIME_OMIT leaves a time unchanged when its pointer is null; futimens takes access time
    // first, then modification time. The creation time cannot be set.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    if (lpLastAccessTime != nullptr)
        times[0] = ToTimespec(*lpLastAccessTime);
    if (lpLastWriteTime != nullptr)
        times[1] = ToTimespec(*lpLastWriteTime);
    return futimens(fd, times) == 0;
}

HANDLE CreateFileMapping(HANDLE hFile, void *lpAttributes, DWORD flProtect, DWORD dwMaximumSizeHigh,
                         DWORD dwMaximumSizeLow, LPCTSTR lpName)
{
    (void)lpAttributes;
    (void)flProtect;
    (void)lpName;
    // Only anonymous mappings of 1 byte to 4 GiB are made; protection is ignored, and
    // MapViewOfFile chooses the view's access. Failure returns nullptr, not INVALID_HANDLE_VALUE.
    if (hFile != INVALID_HANDLE_VALUE || dwMaximumSizeHigh != 0 || dwMaximumSizeLow == 0)
        return nullptr;
    int fd = memfd_create("mapping", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // ftruncate sizes the memory file, which reads as zeros until written.
    if (ftruncate(fd, off_t(dwMaximumSizeLow)) != 0) {
        close(fd);
        return nullptr;
    }
    return FromFd(fd);
}

void *MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                    DWORD dwFileOffsetLow, size_t dwNumberOfBytesToMap)
{
    int fd = Fd(hFileMappingObject);
    // The null check matters because Fd would read a null handle as descriptor 0.
    if (fd < 0 || hFileMappingObject == nullptr)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return nullptr;
    off_t offset = off_t((ULONGLONG(dwFileOffsetHigh) << 32) | dwFileOffsetLow);
    // The offset must lie inside the object; mmap also fails unless it is a multiple of the page
    // size.
    if (offset >= st.st_size)
        return nullptr;
    // A byte count of 0 maps from the offset to the end of the object.
    size_t length = dwNumberOfBytesToMap != 0 ? dwNumberOfBytesToMap : size_t(st.st_size - offset);
    int prot = PROT_READ | ((dwDesiredAccess & FILE_MAP_WRITE) != 0 ? PROT_WRITE : 0);
    // MAP_SHARED lets every view of one mapping see the others' writes.
    void *view = mmap(nullptr, length, prot, MAP_SHARED, fd, offset);
    if (view == MAP_FAILED)
        return nullptr;
    std::lock_guard lock(g_viewsMutex);
    g_views[view] = length;
    return view;
}

BOOL UnmapViewOfFile(const void *lpBaseAddress)
{
    size_t length;
    {
        std::lock_guard lock(g_viewsMutex);
        auto it = g_views.find(lpBaseAddress);
        if (it == g_views.end())
            return FALSE;
        length = it->second;
        g_views.erase(it);
    }
    // The entry is erased and the lock released before munmap runs.
    return munmap(const_cast<void *>(lpBaseAddress), length) == 0;
}

BOOL GetFilePosition(HANDLE hFile, ULONGLONG &position)
{
    LONG high = 0;
    // A zero-distance seek from the current position reports the position without moving it.
    DWORD low = SetFilePointer(hFile, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER)
        return FALSE;
    position = (ULONGLONG(DWORD(high)) << 32) | low;
    return TRUE;
}
