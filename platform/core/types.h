/*
 * The aliases fix the host API's widths on this platform: DWORD, UINT and LONG are 32 bits, the
 * pointer-sized types follow std::intptr_t and std::uintptr_t, and text types are plain char. The
 * constexpr helpers pack and unpack colours and 16-bit halves with shifts and masks.
 */
#pragma once
// The basic types and constants of the program's host API, with their original values.

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = unsigned char;
using WORD = unsigned short;
using DWORD = unsigned int;
using UINT = unsigned int;
using LONG = int;
using ULONG = unsigned int;
using LONGLONG = long long;
using ULONGLONG = unsigned long long;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using COLORREF = DWORD;
using TCHAR = char;
using LPSTR = char *;
using LPCSTR = const char *;
using LPTSTR = char *;
using LPCTSTR = const char *;
using LPVOID = void *;
using LPCVOID = const void *;
using HRESULT = long;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260
#define _T(x) x
#define _TRUNCATE ((size_t)-1)

// Window handles are opaque numbers that map back to their window; see CWnd::FromHandle.
struct HWND__;
using HWND = HWND__ *;
struct HMENU__;
using HMENU = HMENU__ *;
using HANDLE = void *;
using HINSTANCE = void *;
using HICON = struct HICON__ *;
using HCURSOR = HICON;
// -1 as a pointer, so it differs from a null handle.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

constexpr COLORREF RGB(int r, int g, int b)
{
    // The BYTE casts keep each channel to 8 bits: RGB(255, 128, 0) is 0x000080FF, red in the
    // lowest byte.
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return BYTE(c);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return BYTE(c >> 8);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return BYTE(c >> 16);
}
#define CLR_INVALID 0xFFFFFFFF

constexpr WORD LOWORD(DWORD_PTR v)
{
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR v)
{
    // Only bits 16 to 31 count, so the upper half of a 64-bit argument is dropped.
    return WORD((v >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(WORD lo, WORD hi)
{
    return DWORD(lo) | (DWORD(hi) << 16);
}
#define MAKEWPARAM(l, h) ((WPARAM)MAKELONG((WORD)(l), (WORD)(h)))
#define MAKELPARAM(l, h) ((LPARAM)MAKELONG((WORD)(l), (WORD)(h)))
// The short cast brings back negative coordinates: a low word of 0xFFFF gives -1, not 65535.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
