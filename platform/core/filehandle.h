#pragma once
// File handles of the host API over POSIX descriptors: a HANDLE is the descriptor's number, as
// in CFile, so a CFile's m_hFile can be passed to these calls and back. Names are program paths.
// Also anonymous memory mappings (CreateFileMapping over no file, MapViewOfFile).

#include <cstddef>

#include "platform/core/handle.h"
#include "platform/core/systime.h"
#include "platform/core/types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

struct BY_HANDLE_FILE_INFORMATION
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};

// INVALID_HANDLE_VALUE on failure. Sharing flags are accepted and not enforced. A new file gets
// FILE_ATTRIBUTE_READONLY from dwFlagsAndAttributes as a mode without write permission; with
// CREATE_ALWAYS an existing file is emptied and takes that mode too.
HANDLE CreateFile(LPCTSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                  void *lpSecurityAttributes, DWORD dwCreationDisposition,
                  DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// lpOverlapped must be nullptr. ReadFile succeeds with 0 bytes at the end of the file.
BOOL ReadFile(HANDLE hFile, void *lpBuffer, DWORD nNumberOfBytesToRead, DWORD *lpNumberOfBytesRead,
              void *lpOverlapped);
BOOL WriteFile(HANDLE hFile, const void *lpBuffer, DWORD nNumberOfBytesToWrite,
               DWORD *lpNumberOfBytesWritten, void *lpOverlapped);
// Returns the low 32 bits of the new position (the high ones in *lpDistanceToMoveHigh when
// given), or INVALID_SET_FILE_POINTER for a handle that cannot seek (a pipe).
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG *lpDistanceToMoveHigh,
                     DWORD dwMoveMethod);
// The current position of a handle that can seek; FALSE for one that cannot (a pipe).
BOOL GetFilePosition(HANDLE hFile, ULONGLONG &position);
DWORD GetFileSize(HANDLE hFile, DWORD *lpFileSizeHigh);
// Attributes as GetFileAttributes gives them for a name; the creation time is the birth time
// where the file system keeps one, else the last write time.
BOOL GetFileInformationByHandle(HANDLE hFile, BY_HANDLE_FILE_INFORMATION *lpFileInformation);
BOOL GetFileTime(HANDLE hFile, FILETIME *lpCreationTime, FILETIME *lpLastAccessTime,
                 FILETIME *lpLastWriteTime);
// Sets last access and last write; a creation time cannot be set here and is ignored.
BOOL SetFileTime(HANDLE hFile, const FILETIME *lpCreationTime, const FILETIME *lpLastAccessTime,
                 const FILETIME *lpLastWriteTime);
// CloseHandle (platform/core/handle.h) closes file handles too.

// Only mappings backed by no file (hFile INVALID_HANDLE_VALUE) of at most 4 GB; nullptr on
// failure. The mapping lives until its handle is closed and its views are unmapped.
HANDLE CreateFileMapping(HANDLE hFile, void *lpAttributes, DWORD flProtect, DWORD dwMaximumSizeHigh,
                         DWORD dwMaximumSizeLow, LPCTSTR lpName);
// dwNumberOfBytesToMap 0 maps the whole mapping; nullptr on failure.
void *MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                    DWORD dwFileOffsetLow, size_t dwNumberOfBytesToMap);
BOOL UnmapViewOfFile(const void *lpBaseAddress);
