/*
 * Converts between FILETIME ticks, Unix seconds and calendar fields by splitting a FILETIME into
 * whole seconds since the Unix epoch plus a 100-ns remainder, passing the seconds through
 * gmtime_r, timegm, localtime_r or mktime, and joining the result back. A local FILETIME is UTC
 * ticks shifted by the zone offset: the local calendar of a moment read back as if it were UTC.
 * The current time and tick count come from clock_gettime.
 */
#include "platform/core/systime.h"

#include <ctime>

namespace {

constexpr ULONGLONG kTicksPerSecond = 10000000ULL;

// Seconds since the Unix epoch (may be negative) and the 100-ns rest of a FILETIME.
void SplitFileTime(const FILETIME &ft, long long &seconds, ULONGLONG &rest)
{
    ULONGLONG ticks = FileTimeToULL(ft);
    long long whole = (long long)(ticks / kTicksPerSecond);
    // Dividing before subtracting keeps the unsigned ticks from going below zero; ticks of
    // 1601-01-01 give seconds of -11644473600.
    seconds = whole - (long long)(FILETIME_UNIX_EPOCH / kTicksPerSecond);
    rest = ticks % kTicksPerSecond;
}

BOOL JoinFileTime(long long seconds, ULONGLONG rest, FILETIME &ft)
{
    long long whole = seconds + (long long)(FILETIME_UNIX_EPOCH / kTicksPerSecond);
    // A negative count means a time before 1601, which a FILETIME cannot hold.
    if (whole < 0)
        return FALSE;
    ft = ULLToFileTime(ULONGLONG(whole) * kTicksPerSecond + rest);
    return TRUE;
}

void FromTm(const std::tm &tm, unsigned milliseconds, SYSTEMTIME &st)
{
    st.wYear = WORD(tm.tm_year + 1900);
    st.wMonth = WORD(tm.tm_mon + 1);
    st.wDayOfWeek = WORD(tm.tm_wday);
    st.wDay = WORD(tm.tm_mday);
    st.wHour = WORD(tm.tm_hour);
    st.wMinute = WORD(tm.tm_min);
    st.wSecond = WORD(tm.tm_sec);
    st.wMilliseconds = WORD(milliseconds);
}

} // namespace

BOOL FileTimeToSystemTime(const FILETIME *lpFileTime, SYSTEMTIME *lpSystemTime)
{
    // Only tick counts below 2^63 are accepted, so the top bit of the high word must be clear.
    if (lpFileTime == nullptr || lpSystemTime == nullptr || (lpFileTime->dwHighDateTime >> 31))
        return FALSE;
    long long seconds;
    ULONGLONG rest;
    SplitFileTime(*lpFileTime, seconds, rest);
    std::time_t t = std::time_t(seconds);
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr)
        return FALSE;
    // Dividing by 10000 turns 100-ns steps into milliseconds: a rest of 12,345,678 gives 1234.
    FromTm(tm, unsigned(rest / 10000), *lpSystemTime);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, FILETIME *lpFileTime)
{
    if (lpSystemTime == nullptr || lpFileTime == nullptr)
        return FALSE;
    const SYSTEMTIME &st = *lpSystemTime;
    // Range checks on each field alone; wDayOfWeek is neither checked nor used.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1
        || st.wDay > 31 || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59
        || st.wMilliseconds > 999)
        return FALSE;
    std::tm tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    // timegm reads the fields as UTC, so tm_isdst and the time zone play no part.
    std::time_t t = timegm(&tm);
    // timegm normalises a day past the month's end; the original refuses it.
    if (tm.tm_mday != st.wDay)
        return FALSE;
    // Milliseconds times 10000 give 100-ns steps: 999 ms becomes 9,990,000.
    return JoinFileTime((long long)t, ULONGLONG(st.wMilliseconds) * 10000, *lpFileTime);
}

BOOL FileTimeToLocalFileTime(const FILETIME *lpFileTime, FILETIME *lpLocalFileTime)
{
    if (lpFileTime == nullptr || lpLocalFileTime == nullptr)
        return FALSE;
    long long seconds;
    ULONGLONG rest;
    SplitFileTime(*lpFileTime, seconds, rest);
    std::time_t t = std::time_t(seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return FALSE;
    // The local calendar re-read as UTC: at UTC+8, 00:00 UTC becomes the ticks of 08:00, eight
    // hours later.
    return JoinFileTime((long long)timegm(&tm), rest, *lpLocalFileTime);
}

BOOL LocalFileTimeToFileTime(const FILETIME *lpLocalFileTime, FILETIME *lpFileTime)
{
    if (lpLocalFileTime == nullptr || lpFileTime == nullptr)
        return FALSE;
    long long seconds;
    ULONGLONG rest;
    SplitFileTime(*lpLocalFileTime, seconds, rest);
    std::time_t t = std::time_t(seconds);
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr)
        return FALSE;
    // -1 lets mktime decide whether daylight saving was in force at that local time.
    tm.tm_isdst = -1;
    // mktime reads the fields as local time and returns UTC seconds.
    return JoinFileTime((long long)mktime(&tm), rest, *lpFileTime);
}

void GetSystemTime(SYSTEMTIME *lpSystemTime)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    FileTimeToSystemTime(&ft, lpSystemTime);
}

void GetLocalTime(SYSTEMTIME *lpSystemTime)
{
    FILETIME ft, local;
    GetSystemTimeAsFileTime(&ft);
    FileTimeToLocalFileTime(&ft, &local);
    FileTimeToSystemTime(&local, lpSystemTime);
}

void GetSystemTimeAsFileTime(FILETIME *lpFileTime)
{
    std::timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Nanoseconds divided by 100 give the 100-ns rest; the result is ignored, as the present lies
    // after 1601.
    JoinFileTime((long long)ts.tv_sec, ULONGLONG(ts.tv_nsec) / 100, *lpFileTime);
}

DWORD GetTickCount()
{
    std::timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // CLOCK_MONOTONIC does not jump when the wall clock is set; the 64-bit millisecond count is
    // cut to its low 32 bits.
    return DWORD(ULONGLONG(ts.tv_sec) * 1000 + ULONGLONG(ts.tv_nsec) / 1000000);
}
