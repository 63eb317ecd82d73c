/*
 * Tests a layer that offers Win32-style file, mapping and time calls over POSIX descriptors:
 * reading, writing and seeking, file times and attributes, anonymous shared memory, and calendar
 * and time-zone conversions. Each test checks one group of calls, including the failing inputs.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/file.h"
#include "platform/core/filehandle.h"
#include "platform/core/systime.h"
#include "tests/platform/tempdir.h"

TEST(FileHandleTest, CreateReadWriteSeek)
{
    TempDir dir;
    CString path = dir.Program("a.bin");
    // Before the file exists, OPEN_EXISTING fails and returns INVALID_HANDLE_VALUE instead of
    // creating it.
    EXPECT_EQ(CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    HANDLE h =
        CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 11u);
    // Seeking -5 from the end of the 11-byte file gives 11 - 5 = 6, so the next read returns
    // "world".
    EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "world");
    // At end of file, ReadFile still succeeds but reports zero bytes read.
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(CloseHandle(h));

    // CREATE_ALWAYS empties an existing file; a CFile's handle works with these calls.
    h = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
    EXPECT_EQ(dir.ReadFile("a.bin"), "");
    CFile file(path, CFile::modeReadWrite);
    EXPECT_TRUE(WriteFile(file.m_hFile, "xyz", 3, &n, nullptr));
    EXPECT_EQ(file.GetLength(), 3u);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A raw pipe descriptor is used as a HANDLE; a pipe cannot seek, so even a zero move from
    // FILE_CURRENT fails.
    HANDLE readEnd = reinterpret_cast<HANDLE>(intptr_t(fds[0]));
    EXPECT_EQ(SetFilePointer(readEnd, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    ASSERT_EQ(write(fds[1], "abc", 3), 3);
    // A pipe gives what it has, without waiting for the whole request.
    EXPECT_TRUE(ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(n, 3u);
    close(fds[0]);
    close(fds[1]);
}

TEST(FileHandleTest, TimesAndAttributes)
{
    TempDir dir;
    HANDLE h = CreateFile(dir.Program("ro.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    EXPECT_TRUE(WriteFile(h, "data", 4, &n, nullptr));
    // FILETIME counts 100-ns ticks, so seconds are multiplied by 10,000,000 and shifted by
    // FILETIME_UNIX_EPOCH. The extra 1234500 ticks (0.12345 s) check that time below one second
    // survives the round trip.
    FILETIME written = ULLToFileTime(1600000000ULL * 10000000ULL + FILETIME_UNIX_EPOCH + 1234500);
    FILETIME accessed = ULLToFileTime(1500000000ULL * 10000000ULL + FILETIME_UNIX_EPOCH);
    // A null creation time leaves that time untouched.
    EXPECT_TRUE(SetFileTime(h, nullptr, &accessed, &written));
    BY_HANDLE_FILE_INFORMATION info;
    ASSERT_TRUE(GetFileInformationByHandle(h, &info));
    EXPECT_EQ(FileTimeToULL(info.ftLastWriteTime), FileTimeToULL(written));
    EXPECT_EQ(FileTimeToULL(info.ftLastAccessTime), FileTimeToULL(accessed));
    // The read-only attribute given at creation is reported even though this handle was opened for
    // writing and has written.
    EXPECT_EQ(info.dwFileAttributes, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(info.nFileSizeLow, 4u);
    CloseHandle(h);
    EXPECT_EQ(GetFileAttributes(dir.Program("ro.txt")), FILE_ATTRIBUTE_READONLY);
}

TEST(FileHandleTest, AnonymousMapping)
{
    // A mapping of size zero with no file behind it fails and returns null.
    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr),
              nullptr);
    HANDLE mapping =
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 10000, nullptr);
    ASSERT_NE(mapping, nullptr);
    char *view = static_cast<char *>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 10000));
    ASSERT_NE(view, nullptr);
    // Fresh anonymous memory reads as zero.
    EXPECT_EQ(view[9999], 0);
    std::memcpy(view + 9990, "end", 3);
    // A size of 0 maps the whole object; this second view sees bytes written through the first, so
    // both views share the same memory.
    char *second = static_cast<char *>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second + 9990, 3), "end");
    EXPECT_TRUE(UnmapViewOfFile(second));
    EXPECT_TRUE(UnmapViewOfFile(view));
    // Unmapping the same view a second time fails.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));
}

TEST(SysTimeTest, CalendarConversions)
{
    // The fields are year, month, day of week, day, hour, minute, second and milliseconds; the day
    // of week is not needed on input.
    SYSTEMTIME epoch{1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    EXPECT_EQ(FileTimeToULL(ft), FILETIME_UNIX_EPOCH);
    SYSTEMTIME st{2021, 5, 0, 6, 10, 15, 37, 250};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    // 1620296137 s is 125 days and 10:15:37 after the start of 2021, which is 2021-05-06. The 250
    // ms add 2,500,000 ticks.
    EXPECT_EQ(FileTimeToULL(ft), 1620296137ULL * 10000000ULL + 2500000 + FILETIME_UNIX_EPOCH);
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2021);
    EXPECT_EQ(back.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(back.wSecond, 37);
    EXPECT_EQ(back.wMilliseconds, 250);
    // Each of these is rejected: month 13, February 30, month and day 0, and hour 24.
    for (SYSTEMTIME bad :
         {SYSTEMTIME{2021, 13, 0, 1, 0, 0, 0, 0}, SYSTEMTIME{2021, 2, 0, 30, 0, 0, 0, 0},
          SYSTEMTIME{2021, 0, 0, 0, 0, 0, 0, 0}, SYSTEMTIME{2021, 1, 0, 1, 24, 0, 0, 0}})
        EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

TEST(SysTimeTest, LocalAndUniversalTime)
{
    const char *old = std::getenv("TZ");
    std::string saved = old != nullptr ? old : "";
    // The POSIX zone "CST-8" lies 8 hours east of UTC, so local time minus UTC is +8 h. tzset
    // makes the change take effect.
    setenv("TZ", "CST-8", 1);
    tzset();
    SYSTEMTIME st{2021, 5, 0, 6, 10, 15, 37, 0};
    FILETIME local, utc, again;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    EXPECT_EQ(FileTimeToULL(local) - FileTimeToULL(utc), 8ULL * 3600 * 10000000ULL);
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &again));
    EXPECT_EQ(FileTimeToULL(again), FileTimeToULL(local));
    // TZ is put back or removed so that later tests see the original zone.
    if (old != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
