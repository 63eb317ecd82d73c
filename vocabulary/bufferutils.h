#pragma once
// Text and file buffers for the subtitle package store: code-page conversion into a caller's
// buffer of fixed capacity, and whole files read into memory.

#include <memory>

#include "platform/platform.h"

// Converts a NUL-terminated text of the program's code page (through UTF-16) to UTF-8 into
// pBuffer. The needed size counts the terminating NUL. When nCapacity is smaller, nCapacity
// becomes the needed size and 0 is returned with nothing written; otherwise the text is written,
// nCapacity becomes the size written and 1 is returned. A null text or buffer gives 0.
int AnsiToUtf8Buffer(const char *pszText, char *pBuffer, int &nCapacity);
// The same from UTF-8 to the program's code page.
int Utf8ToAnsiBuffer(const char *pszText, char *pBuffer, int &nCapacity);

using FileBuffer = std::unique_ptr<BYTE[]>;
// The largest file ReadWholeFile reads: no subtitle package comes near it.
inline constexpr ULONGLONG kMaxWholeFileBytes = 256ULL * 1024 * 1024;
// The whole file in binary mode, with its size; null when it cannot be opened or read, is larger
// than kMaxWholeFileBytes or does not fit in memory.
FileBuffer ReadWholeFile(LPCTSTR lpszPath, size_t &nSize);
void FreeFileBuffer(FileBuffer &buffer);

// The first character of a text of the program's code page (one byte, or two for a double-byte
// character) as one UTF-16 code unit; 0 for an empty or unconvertible text.
char16_t AnsiCharToWide(const char *pszText);
