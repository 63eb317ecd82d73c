#pragma once
// Code page conversions at the layer's edges. The program's code page is GBK (936); it is
// converted as GB18030, its superset, so that no text from the system is lost on the way in and
// back out. Invalid input never fails: each invalid sequence becomes U+FFFD (in UTF-8/16/32
// output) or '?' (in GBK output).

#include <string>
#include <string_view>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

std::string GbkToUtf8(std::string_view gbk);
CString Utf8ToGbk(std::string_view utf8);
// UTF-16 in the machine's byte order, for the Qt side of the layer.
std::u16string GbkToUtf16(std::string_view gbk);
CString Utf16ToGbk(std::u16string_view utf16);

constexpr UINT CP_ACP = 0;   // the program's code page, 936
constexpr UINT CP_OEMCP = 1; // same as CP_ACP here
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_GBK = 936;
constexpr UINT CP_GB18030 = 54936;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;

// wchar_t is UTF-32 here. A source length of -1 converts up to and including the terminator;
// a destination size of 0 returns the size needed. Returns the characters written (or needed),
// or 0 on an unknown code page, a null or empty source, or a destination that is too small.
// With MB_ERR_INVALID_CHARS, invalid input fails (0) instead of being replaced by U+FFFD.
int MultiByteToWideChar(UINT codePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        wchar_t *lpWideCharStr, int cchWideChar);
// Characters that cannot be converted (unpaired surrogates, values past U+10FFFF) become
// lpDefaultChar's first byte or '?', and *lpUsedDefaultChar is set. With CP_UTF8 both of these
// arguments must be null, as on the original platform.
int WideCharToMultiByte(UINT codePage, DWORD dwFlags, const wchar_t *lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL *lpUsedDefaultChar);

BOOL AreFileApisANSI();

// TRUE for a byte that starts a two-byte character of the program's code page (0x81 to 0xFE),
// whatever follows it.
BOOL IsDBCSLeadByte(BYTE TestChar);
