#pragma once
// System times of the host API: FILETIME (100-ns steps since 1601-01-01), SYSTEMTIME and the
// conversions between UTC and the local time zone, and the millisecond tick count.

#include "platform/core/types.h"

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// FILETIME of the Unix epoch (1970-01-01 00:00:00 UTC).
constexpr ULONGLONG FILETIME_UNIX_EPOCH = 116444736000000000ULL;

constexpr ULONGLONG FileTimeToULL(const FILETIME &ft)
{
    return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
constexpr FILETIME ULLToFileTime(ULONGLONG value)
{
    return FILETIME{DWORD(value & 0xFFFFFFFFu), DWORD(value >> 32)};
}

// Calendar fields of a time; fails for a field out of range (month 13, day 32, ...).
BOOL FileTimeToSystemTime(const FILETIME *lpFileTime, SYSTEMTIME *lpSystemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, FILETIME *lpFileTime);

// Between UTC and the local time zone, with the daylight-saving rule in force at that time.
BOOL FileTimeToLocalFileTime(const FILETIME *lpFileTime, FILETIME *lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME *lpLocalFileTime, FILETIME *lpFileTime);

void GetSystemTime(SYSTEMTIME *lpSystemTime);
void GetLocalTime(SYSTEMTIME *lpSystemTime);
void GetSystemTimeAsFileTime(FILETIME *lpFileTime);

// Milliseconds since the system started; wraps after 49.7 days.
DWORD GetTickCount();
