/*
 * Fixed answers: version 10.0, build 0, the NT platform and an empty service-pack text.
 */
#include "platform/core/version.h"

#include <cstring>

DWORD GetVersion()
{
    // Minor 0 sits in bits 8 to 15; the top bit stays clear for the NT family.
    return 10u | (0u << 8);
}

BOOL GetVersionEx(LPOSVERSIONINFO info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO))
        return FALSE;
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 0;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
