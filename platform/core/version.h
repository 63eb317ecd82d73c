#pragma once
// The system version query. The layer reports the NT family, version 10.0 (build 0), which is
// what the program's version checks see on every desktop.

#include "platform/core/types.h"

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFO
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
using LPOSVERSIONINFO = OSVERSIONINFO *;

// Packed: major version in the low byte, minor in the next, the top bit set outside NT.
DWORD GetVersion();
// Fills the record when its size field is sizeof(OSVERSIONINFO) (148).
BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation);
